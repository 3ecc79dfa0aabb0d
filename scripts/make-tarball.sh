#!/usr/bin/env bash
# Makes the upstream source tarball of a commit, as a release publishes it and as Debian's
# "3.0 (quilt)" source package is built on: morvantide-VERSION.tar.xz, holding everything the
# commit holds but debian/ (the packaging, which the source package carries separately) under
# the folder morvantide-VERSION/, and beside it the link morvantide_VERSION.orig.tar.xz by which
# dpkg-source finds it. VERSION is the one project() names in the commit's CMakeLists.txt.
#
# The same commit always gives the same bytes: git archive gives every file the commit's time,
# owner root and a fixed order, and xz compresses in one thread.
#
# Usage: scripts/make-tarball.sh [COMMIT [FOLDER]]
#   COMMIT defaults to HEAD, FOLDER to the repository's parent folder, where dpkg-buildpackage
#   run in the repository looks for the tarball:
#     scripts/make-tarball.sh && dpkg-buildpackage -us -uc
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-HEAD}
folder=${2:-..}

version=$(git show "$commit:CMakeLists.txt" |
    sed -n 's/^project(morvantide VERSION \([0-9][0-9.]*\) .*/\1/p')
if [[ -z $version ]]; then
    echo "$0: CMakeLists.txt of $commit names no project version" >&2
    exit 1
fi
name=morvantide-$version
# Written under a temporary name first, so that a failure leaves no partial tarball behind.
git archive --format=tar --prefix="$name/" "$commit" -- . ':(exclude)debian' |
    xz -6 -T1 >"$folder/$name.tar.xz.partial"
mv "$folder/$name.tar.xz.partial" "$folder/$name.tar.xz"
ln -sfn "$name.tar.xz" "$folder/morvantide_$version.orig.tar.xz"
echo "$folder/$name.tar.xz ($commit), linked as morvantide_$version.orig.tar.xz"
