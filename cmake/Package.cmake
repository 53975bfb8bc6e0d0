# A Debian package of the installation: `cpack -G DEB` in the build folder
# makes build/corvale_<version>-<release>_<arch>.deb. Its dependencies are
# those of the shared libraries the program links (dpkg-shlibdeps), and
# Qt's platform plugins, which Qt loads at run time. Configure with
# CORVALE_DISTRIBUTION_FLAGS=ON for the distribution's hardening flags; the
# files are stripped into the package. Besides the installation it carries
# the Debian files every package has: its copyright file and changelog
# (packaging/debian).
set(CORVALE_PACKAGE_MAINTAINER "Corvale developers <corvale@example.org>" CACHE STRING
    "The package's maintainer, as \"Name <address>\"")
set(CORVALE_DEBIAN_RELEASE 1 CACHE STRING "The package's Debian revision")
set(CORVALE_DEBIAN_VERSION ${PROJECT_VERSION}-${CORVALE_DEBIAN_RELEASE})

set(CORVALE_DEBIAN_DIR ${CMAKE_BINARY_DIR}/debian)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${CORVALE_DEBIAN_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in ${CORVALE_DEBIAN_DIR}/changelog @ONLY)
add_custom_command(
    OUTPUT ${CORVALE_DEBIAN_DIR}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CORVALE_DEBIAN_DIR}/changelog ${CORVALE_DEBIAN_DIR}/changelog.Debian
    COMMAND gzip -9nf ${CORVALE_DEBIAN_DIR}/changelog.Debian
    DEPENDS ${CORVALE_DEBIAN_DIR}/changelog
    COMMENT "Compressing the Debian changelog")
add_custom_target(corvale_debian_files ALL DEPENDS ${CORVALE_DEBIAN_DIR}/changelog.Debian.gz)
add_dependencies(corvale corvale_debian_files)
# Only in the package: a plain cmake --install leaves them out.
install(FILES ${CORVALE_DEBIAN_DIR}/copyright ${CORVALE_DEBIAN_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvale COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvale)
set(CPACK_PACKAGE_VENDOR Brackwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CORVALE_PACKAGE_MAINTAINER}")
# Every component that installs by default, and the Debian files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CORVALE_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CORVALE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
if(NOT CORVALE_HOMEPAGE_URL STREQUAL CORVALE_PLACEHOLDER_HOMEPAGE_URL)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CORVALE_HOMEPAGE_URL}")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "mix wave files live in 3D space
Corvale mixes wave files live. Every file you open gets its own small
window with Play, Stop and Loop, a volume slider, a pan slider, and
sliders for the sound's 3D position and velocity; the sound device mixes
everything that plays.
.
Use it to audition and layer sounds, loops and ambiences, and to hear
where a sound sits in space and how it moves.")
include(CPack)
