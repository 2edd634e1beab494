# The owner-drawn menu: its template reader and arithmetic natively and under
# Wine; menu 173 of the client's resources loaded, measured and drawn under Wine.
set(UI_MENU_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTemplateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuItemLayoutTest.cpp)
set(UI_MENU_TEST_LIBS dorq_ui dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  enable_language(RC)
  list(APPEND UI_MENU_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/OwnerDrawMenuWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UiTest.rc)
  list(APPEND UI_MENU_TEST_LIBS dorq_res)
endif()
dorq_gtest(ui_ownerdrawmenu_test SOURCES ${UI_MENU_TEST_SOURCES} LIBS ${UI_MENU_TEST_LIBS})
