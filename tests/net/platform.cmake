# Platform helpers: the portable ones natively and under Wine, the rest under Wine.
dorq_gtest(net_platform_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlatformTextTest.cpp
  LIBS dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  dorq_gtest(net_platform_win_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlatformWinTest.cpp
    LIBS dorq_net dorq_afx)
endif()
