# The picture of every control in each look (ui_gallery.png in this test's build
# folder), under Wine, with the client's resources and the tests' templates.
if(NOT DORQ_NATIVE)
  enable_language(RC)
  dorq_gtest(ui_gallery_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlGalleryWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UiTest.rc
    LIBS dorq_ui dorq_net dorq_afx dorq_res)
endif()
