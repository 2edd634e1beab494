# The controls that live on dialogs and bars, under Wine on test templates: the
# link static and the painted dialog bar.
if(NOT DORQ_NATIVE)
  enable_language(RC)
  dorq_gtest(ui_dialog_controls_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/LinkStaticWinTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PictureDialogBarWinTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/UiTest.rc
    LIBS dorq_ui dorq_net dorq_afx)
endif()
