# The link filter's rules natively (under the sanitizers) and under Wine.
dorq_gtest(ui_link_filter_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/LinkFilterTest.cpp LIBS dorq_ui dorq_net dorq_afx)
