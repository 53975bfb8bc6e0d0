# Installation as a Linux desktop program (GNUInstallDirs): the program, its
# desktop entry (Exec names the program, found on PATH, so the entry stays
# right wherever the tree is staged or relocated) and hicolor icons (made at build time from the program's
# resources by corvale_desktop_assets, so the installed entry and the one a
# start writes from a build folder come from the same code), the AppStream
# metainfo and the man page.
include(GNUInstallDirs)

set(CORVALE_HOMEPAGE_URL "https://example.org/corvale" CACHE STRING "Homepage named in the AppStream metainfo")
set(CORVALE_SCREENSHOT_URL "${CORVALE_HOMEPAGE_URL}/screenshot.png" CACHE STRING
    "Where the AppStream metainfo's screenshot (docs/screenshot.png) is published")

add_executable(corvale_desktop_assets ${CMAKE_SOURCE_DIR}/tools/desktop_assets/main.cpp)
# It writes the entry and icons with the program's own registration code.
target_link_libraries(corvale_desktop_assets PRIVATE corvale_core corvale_files corvale_xdg)
target_include_directories(corvale_desktop_assets PRIVATE ${CMAKE_SOURCE_DIR}/platform/afx)

set(CORVALE_ASSETS_DIR ${CMAKE_BINARY_DIR}/desktop-assets)
set(CORVALE_ICON_FILES)
foreach(size IN ITEMS 16 32 48 64 128 256)
    list(APPEND CORVALE_ICON_FILES ${CORVALE_ASSETS_DIR}/icons/hicolor/${size}x${size}/apps/corvale.png)
endforeach()
add_custom_command(
    OUTPUT ${CORVALE_ASSETS_DIR}/applications/corvale.desktop ${CORVALE_ICON_FILES}
    COMMAND corvale_desktop_assets ${CORVALE_ASSETS_DIR} corvale
    DEPENDS corvale_desktop_assets
    COMMENT "Making the desktop entry and icons")
add_custom_target(corvale_desktop_files ALL
    DEPENDS ${CORVALE_ASSETS_DIR}/applications/corvale.desktop ${CORVALE_ICON_FILES})
configure_file(${CMAKE_SOURCE_DIR}/res/desktop/corvale.metainfo.xml.in
               ${CORVALE_ASSETS_DIR}/metainfo/org.brackwell.Corvale.metainfo.xml @ONLY)

install(TARGETS corvale RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CORVALE_ASSETS_DIR}/applications/corvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CORVALE_ASSETS_DIR}/icons DESTINATION ${CMAKE_INSTALL_DATADIR})
install(FILES ${CORVALE_ASSETS_DIR}/metainfo/org.brackwell.Corvale.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/docs/corvale.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
