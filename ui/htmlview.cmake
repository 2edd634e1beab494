# The HTML views with the link filter (Windows only; the filter's rules are in
# linkfilter.cmake).
list(APPEND UI_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FixHtmlView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlCtrl.cpp)
