# The list with lockable columns and its arrow header: the column list and the
# header's geometry are portable, the controls Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColumnSpec.cpp)
list(APPEND UI_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ArrowHeaderCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LockListCtrl.cpp)
