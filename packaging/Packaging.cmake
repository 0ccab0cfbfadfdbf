# Installing Tagwright (make install, honouring DESTDIR and CMAKE_INSTALL_PREFIX) and packing
# it as a .deb (make package): the program, its desktop entry, its icon in the hicolor theme
# and its AppStream description.
include(GNUInstallDirs)
# make install and make package take what make build built; they need not build the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(TW_APP_ID org.tagwright.Tagwright)
install(TARGETS tagwright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The picture reader for metafiles runs beside the program.
if(TARGET tagwright-picture-helper)
  install(TARGETS tagwright-picture-helper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES packaging/${TW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${TW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/app.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TW_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tagwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tagwright developers")
set(CPACK_PACKAGE_CONTACT "Tagwright developers <developers@tagwright.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "source editor for writing web pages by hand")
set(CPACK_PACKAGE_DESCRIPTION
    "Tagwright keeps up to four documents in tabs of one syntax-colouring editor and builds\n"
    "markup from a tabbed tag toolbar and small dialogs, with snippet buttons, a page wizard,\n"
    "validation by HTML Tidy, browser preview, a file pane and a clipboard history.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries, and tidy for validation (a program, which no library scan finds).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6printsupport6, libqt6svg6, libqscintilla2-qt6-15, libcurl4, libxcb1, libjpeg62-turbo, libgif7, libwmf-0.2-7, libemf2svg1, tidy")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME tagwright_${PROJECT_VERSION}_amd64)
include(CPack)
