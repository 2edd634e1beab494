# The owner-drawn menu's template reader, fuzzed beside the wire decoders (native
# clang only); its source is compiled in for the fuzzer's coverage.
dorq_fuzz(ui_menu_template_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/MenuTemplateFuzz.cpp
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/menu SOURCES ${PROJECT_SOURCE_DIR}/ui/MenuTemplate.cpp LIBS dorq_afx)
