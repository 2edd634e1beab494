# The main frame's logic apart from its window (routing, endings, the lobby's
# records), natively and under Wine.
dorq_gtest(client_frame_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameLogicTest.cpp
  LIBS dorq_client dorq_net dorq_afx)
