# The player list, the look-request notice and the details dialog: their portable
# rules natively and under Wine; their windows under Wine with a fake connection and
# a lobby folder of generated portraits.
dorq_gtest(client_playerpanes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayerPanesTest.cpp
  LIBS dorq_client dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  dorq_gtest(client_playerpanes_win_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/PlayerPanesWinTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/panes/PaneTestSupport.cpp
    LIBS dorq_client dorq_res dorq_ui dorq_net dorq_afx ws2_32 ZLIB::ZLIB)
endif()
