# The owner-drawn menu: its template reader and its measuring and drawing
# arithmetic are portable; the menu, its drawing and the memory DC Windows-only.
list(APPEND UI_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MenuTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuItemLayout.cpp)
list(APPEND UI_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OwnerDrawMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OwnerDrawMenuDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoryDC.cpp)
