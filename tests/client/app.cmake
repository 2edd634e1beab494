# The application's services: the portable pieces natively and under Wine; the
# notice thread, the dialogs and the notice downloads under Wine, the downloads
# against a local web server that two fixture tests start and stop.
dorq_gtest(client_app_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppPortableTest.cpp
  LIBS dorq_client dorq_net dorq_afx)

if(NOT DORQ_NATIVE)
  set(CLIENT_NOTICE_HTTP_DIR ${CMAKE_CURRENT_BINARY_DIR}/notice_http)
  add_test(NAME client_notice_http_start
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/notice_http_fixture.sh start ${CLIENT_NOTICE_HTTP_DIR})
  add_test(NAME client_notice_http_stop
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/notice_http_fixture.sh stop ${CLIENT_NOTICE_HTTP_DIR})
  set_tests_properties(client_notice_http_start PROPERTIES FIXTURES_SETUP client_notice_http)
  set_tests_properties(client_notice_http_stop PROPERTIES FIXTURES_CLEANUP client_notice_http)
  dorq_gtest(client_app_win_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AppWinTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/NoticeThreadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DialogsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/NoticeDownloadTest.cpp
    LIBS dorq_client dorq_res dorq_ui dorq_net dorq_afx ws2_32)
  set_tests_properties(client_app_win_test PROPERTIES FIXTURES_REQUIRED client_notice_http
    ENVIRONMENT "DORQ_NOTICE_HTTP=${CLIENT_NOTICE_HTTP_DIR}")
endif()

# The application's keys and request helpers on its game connection, against the
# test peers.
if(NOT DORQ_NATIVE)
  dorq_peer_test(client_appconn_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AppWinTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/AppConnectionTest.cpp
    LIBS dorq_client dorq_res dorq_testsupport dorq_ui dorq_net dorq_afx ws2_32)
endif()
