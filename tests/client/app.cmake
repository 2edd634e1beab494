# The application's services: the portable pieces natively and under Wine; the
# notice thread, the dialogs and the notice downloads under Wine, the downloads
# against a local web server that two fixture tests start and stop.
dorq_gtest(client_app_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppPortableTest.cpp
  LIBS dorq_client dorq_net dorq_afx)

if(NOT DORQ_NATIVE)
  dorq_http_fixture(client_notice_http ${CMAKE_CURRENT_LIST_DIR}/notice_pages.sh)
  dorq_gtest(client_app_win_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AppWinTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/NoticeThreadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DialogsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/NoticeDownloadTest.cpp
    LIBS dorq_client dorq_res dorq_ui dorq_net dorq_afx ws2_32)
  dorq_http_fixture_use(client_app_win_test client_notice_http DORQ_NOTICE_HTTP)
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
