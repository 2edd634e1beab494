# Fuzzing of the chat markup parser (native clang only), for a bounded time from its
# committed seeds; new inputs go to a corpus in the build folder.
if(DORQ_NATIVE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(MARKUP_FUZZ_SECONDS 30 CACHE STRING "How long the markup fuzz target runs in the tests")
  add_executable(ui_markup_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/MarkupFuzz.cpp ${PROJECT_SOURCE_DIR}/ui/ChatMarkup.cpp)
  dorq_warnings(ui_markup_fuzz)
  target_compile_options(ui_markup_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(ui_markup_fuzz PRIVATE -fsanitize=fuzzer)
  target_include_directories(ui_markup_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/fuzz-ui_markup_fuzz)
  file(MAKE_DIRECTORY ${work}/corpus)
  add_test(NAME ui_markup_fuzz
    COMMAND ui_markup_fuzz -max_total_time=${MARKUP_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
      -print_final_stats=1 -artifact_prefix=${work}/
      ${work}/corpus ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/markup)
  set_tests_properties(ui_markup_fuzz PROPERTIES TIMEOUT 300 LABELS fuzz)
endif()
