target_sources(dorq_rules PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CardRules.cpp)
