# The link commands: the address helpers natively and under Wine; the commands
# through the control and real navigation under Wine, against a recording lobby
# window and two local web servers. The lobby window's class is one per desktop, so
# tests that make one share a lock.
set(FRAME_LINK_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkUrlTest.cpp)
if(NOT DORQ_NATIVE)
  list(APPEND FRAME_LINK_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LinkCommandWinTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeHtmlPage.c)
endif()
dorq_gtest(frame_link_test SOURCES ${FRAME_LINK_TEST_SOURCES} LIBS dorq_frame dorq_ui dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  dorq_http_fixture(frame_link_allowed ${PROJECT_SOURCE_DIR}/tests/ui/html_pages.sh)
  dorq_http_fixture(frame_link_refused ${PROJECT_SOURCE_DIR}/tests/ui/html_pages.sh)
  set_tests_properties(frame_link_test PROPERTIES FIXTURES_REQUIRED "frame_link_allowed;frame_link_refused"
    RESOURCE_LOCK dorq_lobby_window
    ENVIRONMENT "DORQ_HTTP_ALLOWED=${frame_link_allowed_DIR};DORQ_HTTP_REFUSED=${frame_link_refused_DIR}")
endif()
