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
