# Further window messages and CWnd helpers, the toolbar with its system-colour strip,
# the file finder and a refused form view (Windows only, real windows under Wine).
if(NOT DORQ_NATIVE)
  enable_language(RC)
  dorq_gtest(afx_extras_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/WndMessagesTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ToolBarTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FileFindTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FormFallbackTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ExtrasTest.rc
    LIBS dorq_afx)
endif()
