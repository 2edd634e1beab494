# The window layer: message maps, binding, the window procedure's safety rules,
# dialogs, data exchange, menus and threads. Real windows under Wine.
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_wnd_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/WndTestApp.cpp
      ${CMAKE_CURRENT_LIST_DIR}/WndTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/WinThreadTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/WndTest.rc
    LIBS dorq_afx)
endif()
