# `cmake --install` (and CPack, which packs what it installs): the game, its data, and what desktops and
# software centres read. Only the game is installed: the scatter and format tools edit a checkout's
# resources/, not the read-only data of an installed game. The layout is cmake/InstallLayout.cmake's.
if(EMSCRIPTEN)
  return()
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)
set(DUSTOPOLIS_SCREENSHOTS_URL "${PROJECT_HOMEPAGE_URL}/screenshots" CACHE STRING
    "Where the AppStream screenshots (packaging/screenshots) are published")
set(DUSTOPOLIS_MAINTAINER "The Dustopolis developers <dev@dustopolis.org>" CACHE STRING
    "Maintainer of the Debian package")

# The release list: every "## x.y.z - YYYY-MM-DD" heading of CHANGELOG.md, newest first; the newest
# must be this version, so a release cannot go out without its entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md headings REGEX "^## [0-9]+\\.[0-9]+\\.[0-9]+ - [0-9]+-[0-9]+-[0-9]+$")
set(DUSTOPOLIS_RELEASES "")
foreach(h ${headings})
  string(REGEX REPLACE "^## ([^ ]+) - (.+)$" "\\1;\\2" vd "${h}")
  list(GET vd 0 v)
  list(GET vd 1 d)
  if(NOT DEFINED DUSTOPOLIS_RELEASE_DATE)
    if(NOT v STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "CHANGELOG.md: the newest release is ${v}, the project's version is ${PROJECT_VERSION}: "
                          "add a '## ${PROJECT_VERSION} - YYYY-MM-DD' entry")
    endif()
    set(DUSTOPOLIS_RELEASE_DATE ${d})
  endif()
  string(APPEND DUSTOPOLIS_RELEASES "    <release version=\"${v}\" date=\"${d}\"/>\n")
endforeach()
if(NOT DEFINED DUSTOPOLIS_RELEASE_DATE)
  message(FATAL_ERROR "CHANGELOG.md: no '## x.y.z - YYYY-MM-DD' release heading")
endif()
string(STRIP "${DUSTOPOLIS_RELEASES}" DUSTOPOLIS_RELEASES)
set(DUSTOPOLIS_RELEASES "    ${DUSTOPOLIS_RELEASES}")

set(DUSTOPOLIS_MAN_DATADIR "${CMAKE_INSTALL_PREFIX}/${DUSTOPOLIS_INSTALL_DATADIR}")
configure_file(${packaging}/${DUSTOPOLIS_APP_ID}.metainfo.xml.in ${generated}/${DUSTOPOLIS_APP_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/dustopolis.6.in ${generated}/dustopolis.6 @ONLY)

# The manual page, and CHANGELOG.md as a Debian changelog, compressed without a name or time stamp so
# that the package is reproducible.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${generated}/dustopolis.6.gz ${generated}/changelog.gz
  COMMAND gzip -9nkf ${generated}/dustopolis.6
  COMMAND Python3::Interpreter ${packaging}/debian-changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          "${DUSTOPOLIS_MAINTAINER}" ${generated}/changelog
  COMMAND gzip -9nf ${generated}/changelog
  DEPENDS ${generated}/dustopolis.6 ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${packaging}/debian-changelog
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(dustopolis_docs ALL DEPENDS ${generated}/dustopolis.6.gz ${generated}/changelog.gz)

install(TARGETS dustopolis RUNTIME DESTINATION ${DUSTOPOLIS_INSTALL_GAMESDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${DUSTOPOLIS_INSTALL_DATADIR}/resources)
install(FILES ${packaging}/${DUSTOPOLIS_APP_ID}.desktop DESTINATION share/applications)
foreach(size 64 128 256 512)
  install(FILES ${packaging}/icons/dustopolis-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${DUSTOPOLIS_APP_ID}.png)
endforeach()
install(FILES ${generated}/${DUSTOPOLIS_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${generated}/dustopolis.6.gz DESTINATION share/man/man6)
install(FILES ${packaging}/copyright ${generated}/changelog.gz DESTINATION share/doc/dustopolis)

# Packages: `cpack --config build/<preset>/CPackConfig.cmake` makes dustopolis_<version>_<arch>.deb and a
# .tar.gz of the same tree. The .deb depends on the Debian packages of the libraries the game links
# (dpkg-shlibdeps), and on the GL drivers that libepoxy loads at run time.
set(CPACK_PACKAGE_NAME dustopolis)
set(CPACK_PACKAGE_VENDOR "The Dustopolis developers")
set(CPACK_PACKAGE_CONTACT "${DUSTOPOLIS_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D game: swallow a small city with a vacuum cleaner")
set(CPACK_PACKAGE_DESCRIPTION "Steer a character with a vacuum cleaner through a small city and suck up
what lies about: litter, benches, pedestrians and, once the vacuum is
strong enough, cars. Every swallow adds to the score; at score
thresholds the vacuum grows. Ten levels, played with the mouse or a
finger.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGE_FILE_NAME "dustopolis-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
include(CPack)
