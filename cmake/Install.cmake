# What `cmake --install` puts below the prefix: the program, its data (read from the program's
# own place), the desktop entry, the icons, the AppStream file, the man page and the licences.
install(TARGETS tarnwick RUNTIME DESTINATION ${TW_INSTALL_BINDIR})
install(DIRECTORY ${TW_GAME_DIR}/ DESTINATION ${TW_INSTALL_DATADIR}
        PATTERN tarnwick EXCLUDE
        PATTERN .built EXCLUDE
        PATTERN Save EXCLUDE
        PATTERN "screenshot*.bmp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/dist/tarnwick.desktop DESTINATION share/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/tarnwick.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/tarnwick.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/tarnwick.metainfo.xml DESTINATION share/metainfo)
configure_file(${CMAKE_SOURCE_DIR}/dist/tarnwick.6.in ${CMAKE_BINARY_DIR}/dist/tarnwick.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/tarnwick.6 DESTINATION share/man/man6)
foreach(size ${TW_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tarnwick.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/COPYING ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/tarnwick)
