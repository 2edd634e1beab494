# The chat markup natively (under the sanitizers) and under Wine; the history
# control on real rich edit windows under Wine.
set(UI_CHAT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatMarkupTest.cpp)
if(NOT DORQ_NATIVE)
  list(APPEND UI_CHAT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatRichEditWinTest.cpp)
endif()
dorq_gtest(ui_chat_test SOURCES ${UI_CHAT_TEST_SOURCES} LIBS dorq_ui dorq_net dorq_afx)
