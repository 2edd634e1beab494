# The chat history: its markup parser is portable, the rich edit control Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatMarkup.cpp)
list(APPEND UI_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BitmapDataObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChatRichEdit.cpp)
