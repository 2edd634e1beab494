# The image button: its arithmetic natively and under Wine; its painting, messages
# and handles under Wine (with the client's resources: its icon and sounds).
set(UI_IMAGEBUTTON_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageButtonLayoutTest.cpp)
set(UI_IMAGEBUTTON_TEST_LIBS dorq_ui dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  list(APPEND UI_IMAGEBUTTON_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageButtonWinTest.cpp)
  list(APPEND UI_IMAGEBUTTON_TEST_LIBS dorq_res)
endif()
dorq_gtest(ui_imagebutton_test SOURCES ${UI_IMAGEBUTTON_TEST_SOURCES} LIBS ${UI_IMAGEBUTTON_TEST_LIBS})
