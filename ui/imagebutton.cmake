# The image button: its layout and colour arithmetic is portable, the control
# Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageButtonLayout.cpp)
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageButton.cpp)
