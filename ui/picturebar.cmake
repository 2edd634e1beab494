# The painted dialog bar (Windows-only: it is all window handling).
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureDialogBar.cpp)
