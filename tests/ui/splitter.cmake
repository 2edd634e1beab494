# The styled splitter: its sizes and tiles natively and under Wine; its bars,
# borders and pane placement under Wine.
set(UI_SPLITTER_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SplitterSizesTest.cpp)
if(NOT DORQ_NATIVE)
  list(APPEND UI_SPLITTER_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/StyledSplitterWinTest.cpp)
endif()
dorq_gtest(ui_splitter_test SOURCES ${UI_SPLITTER_TEST_SOURCES} LIBS dorq_ui dorq_net dorq_afx)
