# Installation as a Linux desktop program (GNUInstallDirs): the program, its
# desktop entry (Exec names the program, found on PATH, so the entry stays
# right wherever the tree is staged or relocated), the hicolor icons of the
# program and of the wave-file type at every theme size and as scalable SVGs
# (made at build time from the program's resources by
# corvale_desktop_assets, so that the installed entry and the one a start
# writes from a build folder come from the same code), the AppStream
# metainfo and the man page. Building the program builds these too, so a
# build of the program alone installs completely.
include(GNUInstallDirs)

set(CORVALE_PLACEHOLDER_HOMEPAGE_URL "https://example.org/corvale")
set(CORVALE_HOMEPAGE_URL "${CORVALE_PLACEHOLDER_HOMEPAGE_URL}" CACHE STRING
    "Homepage named in the AppStream metainfo and the package")
set(CORVALE_SCREENSHOT_URL "${CORVALE_HOMEPAGE_URL}/screenshot.png" CACHE STRING
    "Where the AppStream metainfo's screenshot (docs/screenshot.png) is published")
# Said on the first configure that leaves a placeholder in, and again only
# after the URLs were set and a placeholder came back.
string(FIND "${CORVALE_HOMEPAGE_URL};${CORVALE_SCREENSHOT_URL}" "${CORVALE_PLACEHOLDER_HOMEPAGE_URL}" placeholderAt)
if(placeholderAt EQUAL -1)
    unset(CORVALE_PLACEHOLDER_URLS_TOLD CACHE)
elseif(NOT CORVALE_PLACEHOLDER_URLS_TOLD)
    message(NOTICE "The AppStream metainfo names placeholder URLs (${CORVALE_PLACEHOLDER_HOMEPAGE_URL}): "
                   "set CORVALE_HOMEPAGE_URL and CORVALE_SCREENSHOT_URL to where the project and "
                   "docs/screenshot.png are published.")
    set(CORVALE_PLACEHOLDER_URLS_TOLD ON CACHE INTERNAL "The placeholder URLs were told of")
endif()

add_executable(corvale_desktop_assets ${CMAKE_SOURCE_DIR}/tools/desktop_assets/main.cpp)
# It writes the entry and icons with the program's own registration code.
target_link_libraries(corvale_desktop_assets PRIVATE corvale_resources corvale_files corvale_xdg)

set(CORVALE_ASSETS_DIR ${CMAKE_BINARY_DIR}/desktop-assets)
set(CORVALE_ICON_FILES)
foreach(icon IN ITEMS apps/corvale mimetypes/audio-x-wav)
    foreach(size IN ITEMS 16 32 48 64 128 256)
        list(APPEND CORVALE_ICON_FILES ${CORVALE_ASSETS_DIR}/icons/hicolor/${size}x${size}/${icon}.png)
    endforeach()
    list(APPEND CORVALE_ICON_FILES ${CORVALE_ASSETS_DIR}/icons/hicolor/scalable/${icon}.svg)
endforeach()
add_custom_command(
    OUTPUT ${CORVALE_ASSETS_DIR}/applications/corvale.desktop ${CORVALE_ICON_FILES}
    COMMAND corvale_desktop_assets ${CORVALE_ASSETS_DIR} corvale
    DEPENDS corvale_desktop_assets
    COMMENT "Making the desktop entry and icons")
# Man pages are installed compressed, as distributions ship them (-n: no
# name or time stamp in the file, so that builds are reproducible).
add_custom_command(
    OUTPUT ${CORVALE_ASSETS_DIR}/man/corvale.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/corvale.1 ${CORVALE_ASSETS_DIR}/man/corvale.1
    COMMAND gzip -9nf ${CORVALE_ASSETS_DIR}/man/corvale.1
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/corvale.1
    COMMENT "Compressing the man page")
add_custom_target(corvale_desktop_files ALL
    DEPENDS ${CORVALE_ASSETS_DIR}/applications/corvale.desktop ${CORVALE_ICON_FILES}
            ${CORVALE_ASSETS_DIR}/man/corvale.1.gz)
add_dependencies(corvale corvale_desktop_files)
configure_file(${CMAKE_SOURCE_DIR}/res/desktop/corvale.metainfo.xml.in
               ${CORVALE_ASSETS_DIR}/metainfo/org.brackwell.Corvale.metainfo.xml @ONLY)

install(TARGETS corvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, the package) also drops the
# compiler's notes, as distributions strip.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/corvale\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
install(FILES ${CORVALE_ASSETS_DIR}/applications/corvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CORVALE_ASSETS_DIR}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${CORVALE_ASSETS_DIR}/metainfo/org.brackwell.Corvale.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CORVALE_ASSETS_DIR}/man/corvale.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
