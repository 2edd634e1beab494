# The list with lockable columns: its column list and header geometry natively and
# under Wine; the list and its header on real list views under Wine.
set(UI_LIST_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColumnSpecTest.cpp)
if(NOT DORQ_NATIVE)
  enable_language(RC)
  list(APPEND UI_LIST_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LockListWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UiTest.rc)
endif()
dorq_gtest(ui_locklist_test SOURCES ${UI_LIST_TEST_SOURCES} LIBS dorq_ui dorq_net dorq_afx)
