# Where `cmake --install` and `make install` put the game: the usual places
# under the prefix, so a desktop finds the entry, the icon and the manual, and
# a software centre the metainfo.
include(GNUInstallDirs)

# The manual and the metainfo carry the version and its release date.
set(ZIEGBAR_DATA_DIR ${PROJECT_BINARY_DIR}/data)
configure_file(data/ziegbar.6.in ${ZIEGBAR_DATA_DIR}/ziegbar.6 @ONLY)
configure_file(data/io.github.ziegbar.ziegbar.metainfo.xml.in ${ZIEGBAR_DATA_DIR}/io.github.ziegbar.ziegbar.metainfo.xml @ONLY)

if(TARGET ziegbar)
  install(TARGETS ziegbar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES data/io.github.ziegbar.ziegbar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${ZIEGBAR_DATA_DIR}/io.github.ziegbar.ziegbar.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES data/ziegbar.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${ZIEGBAR_DATA_DIR}/ziegbar.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
