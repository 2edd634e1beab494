# The player list, the look-request notice and the player-details dialog. Their
# rows, menu states, permissions, open notices and field texts are portable.
list(APPEND CLIENT_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/panes/PlayerRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/PlayerMenuState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/LookPermissions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/LookNoticeList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/UserInfoFields.cpp
)
list(APPEND CLIENT_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/panes/PortraitFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/ShowUserRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/LookRequestDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/UserInfoDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/PlayerView.cpp
)
