# The application object and its services, the notice thread with its dialog, the
# settings dialog and the timed message box. The sound rule and the timed box's
# styles are portable; the notice texts, files and downloads are the network
# library's (net/notices.cmake).
list(APPEND CLIENT_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/TimedMsgStyle.cpp
)
list(APPEND CLIENT_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoticeDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/TimedMsgDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/GameSetDlg.cpp
)

