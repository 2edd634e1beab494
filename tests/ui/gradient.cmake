# The gradient painter: its band lists natively and under Wine; its drawing into
# DIB sections of 32, 4 and 1 bits under Wine.
set(UI_GRADIENT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GradientBaseTest.cpp)
if(NOT DORQ_NATIVE)
  list(APPEND UI_GRADIENT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GradientWinTest.cpp)
endif()
dorq_gtest(ui_gradient_test SOURCES ${UI_GRADIENT_TEST_SOURCES} LIBS dorq_ui dorq_net dorq_afx)
