# The styled splitter: its sizes and tile plan are portable, the window Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SplitterSizes.cpp)
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/StyledSplitterWnd.cpp)
