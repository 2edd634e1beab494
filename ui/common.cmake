# What every control shares: the drawing types of the window-free arithmetic
# (portable) and the handle trace that the leak tests read (Windows).
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiTypes.cpp)
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/HandleTrace.cpp)
