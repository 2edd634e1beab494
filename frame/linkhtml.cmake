# The link-aware HTML control and its link commands; the address helpers are
# portable.
list(APPEND FRAME_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkUrl.cpp)
list(APPEND FRAME_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LinkCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkHostApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkHtmlCtrl.cpp)
