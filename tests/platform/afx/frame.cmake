# The frame, document and view classes, splitters, bars and the HTML view, in a small
# program of real windows under Wine (Windows only).
if(NOT DORQ_NATIVE)
  enable_language(RC)
  set(AFX_FRAME_HTTP_DIR ${CMAKE_CURRENT_BINARY_DIR}/afx_frame_http)
  add_test(NAME afx_frame_http_start
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/frame_http.sh start ${AFX_FRAME_HTTP_DIR})
  add_test(NAME afx_frame_http_stop
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/frame_http.sh stop ${AFX_FRAME_HTTP_DIR})
  set_tests_properties(afx_frame_http_start PROPERTIES FIXTURES_SETUP afx_frame_http)
  set_tests_properties(afx_frame_http_stop PROPERTIES FIXTURES_CLEANUP afx_frame_http)
  dorq_gtest(afx_frame_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/FrameTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/SplitterLayoutTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FrameTest.rc
    LIBS dorq_afx)
  set_tests_properties(afx_frame_test PROPERTIES FIXTURES_REQUIRED afx_frame_http
    ENVIRONMENT "DORQ_HTTP_FIXTURE=${AFX_FRAME_HTTP_DIR}")
endif()
