# The card table's model: natively under the sanitizers and under Wine.
dorq_gtest(table_model_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TableModelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardSetMaker.cpp
  LIBS dorq_table)
