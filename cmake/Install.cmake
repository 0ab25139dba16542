# `cmake --install` lays the game out as a desktop application: the binary in bin/, its data in
# share/formshift/, the desktop entry, the AppStream metainfo and the icons where desktops look.
# The installed binary finds share/formshift/ relative to itself, so the prefix can be moved.
include(GNUInstallDirs)

set(FORMSHIFT_APP_ID "com.formshift.game")

install(TARGETS formshift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION "${CMAKE_INSTALL_DATADIR}/formshift")
install(FILES "${PROJECT_SOURCE_DIR}/dist/${FORMSHIFT_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/dist/${FORMSHIFT_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/dist/${FORMSHIFT_APP_ID}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/dist/${FORMSHIFT_APP_ID}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")
