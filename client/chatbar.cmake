# The chat pane with its emoticon picker and fallback pane, the advert pane, the
# control bar and the prize-exchange dialog. Their lines, layouts and pages are
# portable; the windows are Windows-only. The exchange page is the game-frame
# library's link-aware control.
list(APPEND CLIENT_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/panes/ChatLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/FaceGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/CtrlBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/ExchangeLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/AdvertPages.cpp
)
list(APPEND CLIENT_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/panes/ChatView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/ChatView2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/FaceWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/AdvertView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/GameCtrlBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panes/ExchangeDlg.cpp
)
# The address helpers of the game-frame library are portable; its link control and
# the image kit's pictures are the exchange dialog's (Windows).
target_link_libraries(dorq_client PUBLIC dorq_frame)
if(NOT DORQ_NATIVE)
  target_link_libraries(dorq_client PUBLIC dorq_imagekit)
endif()
