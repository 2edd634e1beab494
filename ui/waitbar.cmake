# The busy bar: its band arithmetic is portable, the control itself Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaitBarBands.cpp)
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaitBar.cpp)
