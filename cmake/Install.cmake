# The desktop install: `cmake --install build --prefix DIR` and `cpack -G DEB`
# (run in build/). The game finds its assets from <prefix>/bin/../share/updraft/.
include(GNUInstallDirs)
install(TARGETS updraft RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/updraft/assets)
install(FILES ${CMAKE_SOURCE_DIR}/tools/install/updraft.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 512 256 192 128 64 48)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/updraft-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME updraft.png)
endforeach()

set(CPACK_PACKAGE_NAME updraft)
set(CPACK_PACKAGE_VENDOR "Updraft")
set(CPACK_PACKAGE_CONTACT "Updraft developers <updraft@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-touch 3D arcade game: glide, climb, land on the finish boxes")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries it links, found by dpkg-shlibdeps; the font, the OpenGL
# driver and libcurl (opened when a service first sends) are read at run
# time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri | libgl1, libcurl4")
include(CPack)
