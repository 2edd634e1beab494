# Further window messages and CWnd helpers, and the file finder (Windows only, real windows under Wine).
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_extras_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/WndMessagesTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FileFindTest.cpp
    LIBS dorq_afx)
endif()
