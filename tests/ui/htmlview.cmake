# The HTML views under Wine: the placeholder control, the allow list from its file,
# and the link filter against real navigation to two local web servers (one whose
# host is listed, one that must never be asked).
if(NOT DORQ_NATIVE)
  dorq_http_fixture(ui_html_allowed ${CMAKE_CURRENT_LIST_DIR}/html_pages.sh)
  dorq_http_fixture(ui_html_refused ${CMAKE_CURRENT_LIST_DIR}/html_pages.sh)
  dorq_gtest(ui_html_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/HtmlViewWinTest.cpp LIBS dorq_ui dorq_net dorq_afx)
  set_tests_properties(ui_html_test PROPERTIES FIXTURES_REQUIRED "ui_html_allowed;ui_html_refused"
    ENVIRONMENT "DORQ_HTTP_ALLOWED=${ui_html_allowed_DIR};DORQ_HTTP_REFUSED=${ui_html_refused_DIR}")
endif()
