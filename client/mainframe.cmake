# The main frame with its dispatcher, the lobby link, the start-up and the exit.
# The routing, the endings, the lobby's records and the version verdict are
# portable; the application's start-up, exit and lobby link, the document and the
# view are the client library's; the main frame, which holds the card table, and
# the program are apart (the table builds on the client library).
list(APPEND CLIENT_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ServerDispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameEndings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionCheck.cpp
)
list(APPEND CLIENT_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameAppStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameAppLobby.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameDoc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameView.cpp
)
if(NOT DORQ_NATIVE)
  add_library(dorq_mainframe STATIC
    ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainFramePanes.cpp)
  dorq_warnings(dorq_mainframe)
  target_link_libraries(dorq_mainframe PUBLIC dorq_table dorq_client dorq_frame dorq_ui dorq_net dorq_afx)
  # The program: the application object with the main frame as its template's frame.
  add_executable(dorq WIN32 ${CMAKE_CURRENT_LIST_DIR}/DorqMain.cpp)
  dorq_warnings(dorq)
  target_link_libraries(dorq PRIVATE dorq_mainframe dorq_res ws2_32)
endif()
