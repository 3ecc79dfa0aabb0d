# The project's identity, written here and nowhere else: its name, its makers, the maintainer
# the Debian package names, and the three addresses of the About window. The program
# (src/app/project_identity.h.in), the menu entry, the AppStream metainfo and the manual pages
# are made from these values.
#
# The project has no web site and no mailbox. Each address the About window shows is a place
# every installed copy has; a packager whose users report elsewhere sets the cache variables.
# The window has room for an address of about 25 characters on its first line, 18 after
# "Программирование: " and 14 in the line for problem reports.
set(MORVANTIDE_NAME "Morvantide")
set(MORVANTIDE_MAKERS "Morvantide developers")
# Debian needs a maintainer's address. Names under .invalid are reserved never to exist (RFC
# 2606), so this one says plainly that nobody reads it, rather than pretend to be a mailbox.
set(MORVANTIDE_MAINTAINER "${MORVANTIDE_MAKERS} <nobody@morvantide.invalid>")

include(GNUInstallDirs)
set(MORVANTIDE_PRODUCT_PAGE "" CACHE STRING
    "The About window's product page (empty: the installed documentation folder)")
set(MORVANTIDE_MAKER_PAGE "man:morvantide(6)" CACHE STRING
    "The About window's address of the makers (default: the manual page, which names them)")
set(MORVANTIDE_PROBLEM_REPORTS "man:morvantide" CACHE STRING
    "Where the About window sends problem reports (default: the manual page's REPORTING BUGS)")
if(MORVANTIDE_PRODUCT_PAGE STREQUAL "")
    set(MORVANTIDE_PRODUCT_PAGE "file://${CMAKE_INSTALL_FULL_DOCDIR}/")
endif()

# debian/ is read as it is, not generated: its maintainer fields must be the ones above. The
# upstream tarball has no debian/, and then there is nothing to compare.
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/debian/control)
    return()
endif()
foreach(check IN ITEMS "debian/control|^Maintainer: (.*)$"
                       "debian/copyright|^Upstream-Contact: (.*)$"
                       "debian/changelog|^ -- (.*>)  ")
    string(REPLACE "|" ";" check "${check}")
    list(GET check 0 file)
    list(GET check 1 pattern)
    file(STRINGS ${PROJECT_SOURCE_DIR}/${file} lines REGEX "${pattern}")
    if(NOT lines)
        message(FATAL_ERROR "${file} names no maintainer (${pattern})")
    endif()
    list(GET lines 0 line)
    string(REGEX MATCH "${pattern}" line "${line}")
    if(NOT CMAKE_MATCH_1 STREQUAL MORVANTIDE_MAINTAINER)
        message(FATAL_ERROR "${file} names \"${CMAKE_MATCH_1}\", not the maintainer in "
                            "cmake/Identity.cmake: \"${MORVANTIDE_MAINTAINER}\"")
    endif()
endforeach()
