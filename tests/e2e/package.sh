#!/usr/bin/env bash
# Builds the Debian package as a distribution does, from a clean clone of the source tree: the
# upstream tarball (scripts/make-tarball.sh), then the "3.0 (quilt)" source package and the
# binary package with dpkg-buildpackage, and checks them: lintian on the .changes (no error,
# no warning), the source package's form, the files, the conffile and its link, dependencies,
# release dates and the ELF files, then the package's own autopkgtest (debian/tests) with the
# null runner, which installs it, checks the menu entry and plays a game with the installed
# program, and last the purge, after which no file it brought may be left.
# Installing needs root (as in CI); whatever happens, a package this script installed is purged
# before it exits.
#
# The unit tests are not run during this build (nocheck): the suite that runs this script has
# run them on its own build. One build serves every check.
#
# Usage: package.sh --source DIR --artifacts DIR
set -Eeuo pipefail

SOURCE=""
ARTIFACTS=""
while [[ $# -gt 0 ]]; do
    case $1 in
    --source) SOURCE=$2 && shift 2 ;;
    --artifacts) ARTIFACTS=$2 && shift 2 ;;
    *) echo "unknown argument $1" >&2 && exit 2 ;;
    esac
done
if [[ -z $SOURCE || -z $ARTIFACTS ]]; then
    echo "usage: $0 --source DIR --artifacts DIR" >&2
    exit 2
fi
SOURCE=$(realpath "$SOURCE")
mkdir -p "$ARTIFACTS"
ARTIFACTS=$(realpath "$ARTIFACTS")
CASE=package

say() { printf '  %s\n' "$*"; }

fail() {
    printf 'FAIL [%s]: %s\n' "$CASE" "$*" >&2
    exit 1
}

RUN=$(mktemp -d "${TMPDIR:-/tmp}/morvantide-package.XXXXXX")
INSTALLED_BY_US=0
on_exit() {
    local status=$?
    trap - EXIT
    set +e
    if ((INSTALLED_BY_US)); then
        apt-get purge -y -o DPkg::Lock::Timeout=120 morvantide >>"$RUN/apt.log" 2>&1 ||
            dpkg --purge morvantide >>"$RUN/apt.log" 2>&1
    fi
    if [[ $status -ne 0 ]]; then
        mkdir -p "$ARTIFACTS/$CASE"
        cp -r "$RUN"/*.log "$RUN"/autopkgtest "$ARTIFACTS/$CASE/" 2>/dev/null
        printf 'Logs of the failed package test are kept in %s\n' "$ARTIFACTS/$CASE" >&2
    else
        printf 'PASS [%s]\n' "$CASE"
    fi
    rm -rf "$RUN"
    exit "$status"
}
trap on_exit EXIT

readonly APP_ID=internal.morvantide.morvantide
readonly INSTALLED_FILES=(
    /usr/games/morvantide
    /usr/games/morvantide.ini
    /etc/morvantide.ini
    /usr/lib/games/morvantide/libmorvantide-voice.so
    /usr/share/man/man6/morvantide.6.gz
    /usr/share/man/ru/man6/morvantide.6.gz
    /usr/share/doc/morvantide/copyright
    /usr/share/doc/morvantide/changelog.Debian.gz
    /usr/share/applications/morvantide.desktop
    "/usr/share/metainfo/$APP_ID.metainfo.xml"
    /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/morvantide.png
)
# Libraries dpkg-shlibdeps must find; the fonts the layout is drawn in, which the program can do
# without.
readonly NEEDED=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libasound2 libpulse0)
readonly RECOMMENDED=(fonts-urw-base35 fonts-liberation2 fonts-gamaliel)

package_state() {
    dpkg-query -W -f '${db:Status-Status}' morvantide 2>/dev/null || echo not-installed
}

# Every file and folder outside the package manager's own records, the caches and the logs.
file_list() {
    find /usr /etc /opt /srv /var -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt \
        -o -path /var/cache -o -path /var/log -o -path /var/tmp -o -path /var/backups \) -prune \
        -o -print | sort
}

[[ $(id -u) -eq 0 ]] || fail "installing the package needs root (CI runs as root)"
for tool in dpkg-buildpackage dpkg-deb lintian autopkgtest readelf apt-get git xz; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[[ $(package_state) == not-installed ]] ||
    fail "a morvantide package is installed already; this test installs and purges its own"

# --- Build from a clean clone ---------------------------------------------------------------
# The tree as it is (uncommitted changes too) becomes a repository of one commit, as a clean
# clone of it would be.
tree=$RUN/build/morvantide
mkdir -p "$tree"
git -C "$SOURCE" ls-files -z --cached --others --exclude-standard |
    (cd "$SOURCE" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
(cd "$tree" && git init -q && git add -A &&
    git -c user.name=morvantide -c user.email=morvantide@localhost commit -qm snapshot &&
    scripts/make-tarball.sh &&
    DEB_BUILD_OPTIONS="nocheck parallel=2" dpkg-buildpackage -us -uc) \
    >"$RUN/build.log" 2>&1 || fail "dpkg-buildpackage failed: $(tail -n 30 "$RUN/build.log")"
changes=("$RUN"/build/morvantide_*.changes)
debs=("$RUN"/build/morvantide_*.deb)
dscs=("$RUN"/build/morvantide_*.dsc)
[[ -f ${changes[0]} && ${#debs[@]} -eq 1 && -f ${debs[0]} && -f ${dscs[0]} ]] ||
    fail "dpkg-buildpackage made no morvantide_*.changes, *.dsc and *.deb"
deb=${debs[0]}
say "built ${deb##*/} and ${dscs[0]##*/}"

# The source package: the upstream tarball and the packaging beside it.
version=$(dpkg-deb -f "$deb" Version)
upstream=$(sed 's/^[0-9]*://; s/-[^-]*$//' <<<"$version")
[[ $(sed -n 's/^Format: //p' "${dscs[0]}") == "3.0 (quilt)" ]] ||
    fail "the source package is not 3.0 (quilt): $(grep '^Format' "${dscs[0]}")"
for part in "morvantide_$upstream.orig.tar.xz" "morvantide_${version#*:}.debian.tar.xz"; do
    grep -q " $part\$" "${dscs[0]}" || fail "the .dsc lists no $part"
done
! tar -tJf "$RUN/build/morvantide_$upstream.orig.tar.xz" | grep -q '^[^/]*/debian/' ||
    fail "the upstream tarball holds debian/"

# Errors and warnings fail; lintian's notes on style (info, pedantic) do not.
lintian --fail-on error,warning --tag-display-limit 0 "${changes[0]}" >"$RUN/lintian.log" 2>&1 ||
    fail "lintian rejects the package: $(cat "$RUN/lintian.log")"
say "lintian: no error, no warning"

# --- Contents, dependencies, metadata -------------------------------------------------------
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the package is not in section games"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in "${INSTALLED_FILES[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
outside=$(grep -v '^/usr/' <<<"$contents" | grep -vxE '/|/etc/|/etc/morvantide.ini' || true)
[[ -z $outside ]] || fail "the package puts files outside /usr: $outside"
link=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/games/morvantide.ini" {print $8}')
[[ $link == /etc/morvantide.ini ]] || fail "/usr/games/morvantide.ini links to \"$link\""

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
names() { sed 's/[,|]/\n/g' <<<"$1" | sed 's/^ *//; s/[ (].*//'; }
for package in "${NEEDED[@]}"; do
    names "$depends" | grep -qxF "$package" || fail "Depends lacks $package: $depends"
done
for package in "${RECOMMENDED[@]}"; do
    names "$recommends" | grep -qxF "$package" || fail "Recommends lacks $package: $recommends"
    ! names "$depends" | grep -qxF "$package" || fail "Depends names $package: $depends"
done
# The voice plays through the sound server or ALSA itself: no multimedia framework comes along.
! grep -qi multimedia <<<"$depends" || fail "Depends names a multimedia library: $depends"
say "contents and dependencies: $depends; recommends $recommends"

root=$RUN/unpacked
dpkg-deb -x "$deb" "$root"
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles | grep -qx /etc/morvantide.ini ||
    fail "/etc/morvantide.ini is no conffile"
# As shipped the settings file changes nothing: every key in it is commented out.
keys=$(grep -vE '^[[:space:]]*(;.*|\[Settings\][[:space:]]*)?$' "$root/etc/morvantide.ini" || true)
[[ -z $keys ]] || fail "the shipped settings file sets $keys"
for elf in usr/games/morvantide usr/lib/games/morvantide/libmorvantide-voice.so; do
    ! readelf -d "$root/$elf" | grep -E 'RPATH|RUNPATH' || fail "/$elf has a search path"
done
say "/etc/morvantide.ini a conffile that sets nothing, linked from /usr/games; no RUNPATH"
# One release date, the changelog's, in the metainfo and both manual pages; the metainfo names
# the upstream version.
date=$(date -u -d "$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Date)" +%F)
metainfo=$root/usr/share/metainfo/$APP_ID.metainfo.xml
grep -q "<release version=\"$upstream\" date=\"$date\"/>" "$metainfo" ||
    fail "the metainfo's release is not $upstream of $date: $(grep '<release ' "$metainfo")"
for page in man6/morvantide.6.gz ru/man6/morvantide.6.gz; do
    zcat "$root/usr/share/man/$page" | head -n 1 | grep -qF "\"$date\" \"morvantide $upstream\"" ||
        fail "$page is not of morvantide $upstream dated $date"
done
say "metainfo and manual pages: morvantide $upstream, released $date"

# --- The installed program, then the purge --------------------------------------------------
file_list >"$RUN/before.list"
INSTALLED_BY_US=1
autopkgtest --output-dir "$RUN/autopkgtest" "${changes[0]}" -- null \
    >"$RUN/autopkgtest.log" 2>&1 || fail "autopkgtest failed: $(tail -n 40 "$RUN/autopkgtest.log")"
[[ $(package_state) == installed ]] || fail "autopkgtest did not install the package"
say "autopkgtest: the menu entry and icons valid; the installed program placed, spoke, saved, opened and closed"

apt-get purge -y -o DPkg::Lock::Timeout=120 morvantide >>"$RUN/apt.log" 2>&1 ||
    fail "apt-get purge failed: $(tail -n 20 "$RUN/apt.log")"
INSTALLED_BY_US=0
[[ $(package_state) == not-installed ]] || fail "the package is still known to dpkg"
file_list >"$RUN/after.list"
left=$(comm -13 "$RUN/before.list" "$RUN/after.list")
[[ -z $left ]] || fail "the purge left files behind: $left"
say "purged; the file list is as before the installation"
