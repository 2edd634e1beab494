# The link filter of the HTML views: the allow list and the address rules (portable).
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkFilter.cpp)
# Reading the allow list's file (Windows).
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkFilterFile.cpp)
