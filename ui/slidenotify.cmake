# The slide-in notice: its movement is portable, the dialog Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SlideMotion.cpp)
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SlideNotifyDlg.cpp)
