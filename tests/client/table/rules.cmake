dorq_gtest(card_rules_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CardRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardRulesOracleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CardSetMaker.cpp
  LIBS dorq_rules)
