# The busy bar: its arithmetic natively and under Wine; its painting under Wine.
set(UI_WAITBAR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaitBarBandsTest.cpp)
if(NOT DORQ_NATIVE)
  list(APPEND UI_WAITBAR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WaitBarWinTest.cpp)
endif()
dorq_gtest(ui_waitbar_test SOURCES ${UI_WAITBAR_TEST_SOURCES} LIBS dorq_ui dorq_net dorq_afx)
