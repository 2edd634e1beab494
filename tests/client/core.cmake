# The client's core: the portable tables natively and under Wine; the ini
# settings and keys under Wine.
dorq_gtest(client_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LaunchParamsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameKeysTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableRosterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameMessagesTest.cpp
  LIBS dorq_client dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  dorq_gtest(client_settings_win_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsWinTest.cpp
    LIBS dorq_client dorq_net dorq_afx)
endif()
