# The chat pane, the emoticon picker, the advert pane, the control bar and the
# prize-exchange dialog: their window-free parts natively and under Wine.
dorq_gtest(client_chatbar_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/panes/ChatBarPortableTest.cpp
  LIBS dorq_client dorq_ui dorq_net dorq_afx)
