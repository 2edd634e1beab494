# The slide-in notice: its steps natively and under Wine; the dialog's timer
# steps, painting and failed creations under Wine.
set(UI_SLIDE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SlideMotionTest.cpp)
if(NOT DORQ_NATIVE)
  enable_language(RC)
  list(APPEND UI_SLIDE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SlideNotifyWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UiTest.rc)
endif()
dorq_gtest(ui_slidenotify_test SOURCES ${UI_SLIDE_TEST_SOURCES} LIBS dorq_ui dorq_net dorq_afx)
