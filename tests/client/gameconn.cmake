# The game-server connection against the test peers (Windows): the quick cases,
# and apart the waits that run their whole time-out, so that both run side by side.
if(NOT DORQ_NATIVE)
  dorq_peer_test(client_gameconn_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameConnectionTest.cpp
    LIBS dorq_client dorq_res dorq_testsupport dorq_net dorq_afx)
  dorq_peer_test(client_gameconn_wait_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameConnectionWaitTest.cpp
    LIBS dorq_client dorq_res dorq_testsupport dorq_net dorq_afx)
endif()
