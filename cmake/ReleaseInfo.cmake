# The release date of this version, which the AppStream metainfo and the manual pages carry
# (YYYY-MM-DD). A distribution's package build gives its own: debian/rules passes the date of
# its changelog's first entry, so that the same source package always gives the same files.
#
# A package build also names its version, MORVANTIDE_PACKAGE_VERSION, as Debian writes it
# ([epoch:]upstream[-revision]); its upstream part must be this project's version, alone or
# followed by a repack or pre-release mark ("+dfsg", "~rc1"). Whatever the revision says (a
# binNMU's "+b1", an NMU, a stable update, a backport) is the distribution's own.
#
# Also runs as a script, which checks the given PROJECT_VERSION, MORVANTIDE_PACKAGE_VERSION
# and MORVANTIDE_RELEASE_DATE (the tests do that).
set(MORVANTIDE_RELEASE_DATE 2026-12-09 CACHE STRING "Release date of this version (YYYY-MM-DD)")
set(MORVANTIDE_PACKAGE_VERSION "" CACHE STRING
    "Version of the distribution package being built, checked against the project's version")

if(NOT MORVANTIDE_RELEASE_DATE MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]$")
    message(FATAL_ERROR "MORVANTIDE_RELEASE_DATE is \"${MORVANTIDE_RELEASE_DATE}\", not YYYY-MM-DD")
endif()

if(NOT MORVANTIDE_PACKAGE_VERSION STREQUAL "")
    # The epoch ends at the first ":", the revision begins after the last "-".
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${MORVANTIDE_PACKAGE_VERSION}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
    if(NOT upstream MATCHES "^${version_pattern}([+~].*)?$")
        message(FATAL_ERROR "The package version ${MORVANTIDE_PACKAGE_VERSION} (upstream part "
                            "\"${upstream}\") does not match the project's version "
                            "${PROJECT_VERSION} (project() in CMakeLists.txt)")
    endif()
endif()
