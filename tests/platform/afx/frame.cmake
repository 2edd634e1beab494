# The frame, document and view classes, splitters, bars and the HTML view, in a small
# program of real windows under Wine (Windows only).
if(NOT DORQ_NATIVE)
  enable_language(RC)
  dorq_http_fixture(afx_frame_http ${CMAKE_CURRENT_LIST_DIR}/frame_pages.sh)
  dorq_gtest(afx_frame_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/FrameTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/SplitterLayoutTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FrameTest.rc
    LIBS dorq_afx)
  dorq_http_fixture_use(afx_frame_test afx_frame_http DORQ_HTTP_FIXTURE)
endif()
