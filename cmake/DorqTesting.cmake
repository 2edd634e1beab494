# GoogleTest from Debian's sources, cross-built with the project.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  message(FATAL_ERROR "GoogleTest sources are missing: run tools/setup.sh")
endif()

# The test programs' main: gtest's, and under Wine it lets no thread of the
# program be still starting when the program ends (see GtestMain.cpp).
add_library(dorq_gtest_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/GtestMain.cpp)
target_link_libraries(dorq_gtest_main PUBLIC GTest::gtest)

# dorq_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# One test executable is one ctest entry: under Wine every start costs a second,
# so cases are grouped by executable rather than listed one by one.
function(dorq_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  dorq_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest dorq_gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# dorq_fuzz(NAME SOURCE fuzz.cpp SEEDS dir [SOURCES more.cpp...] [LIBS lib...])
# A libFuzzer target of the native clang build (elsewhere nothing): its test runs
# for a bounded time from the committed seeds in SEEDS; the inputs it finds go to a
# corpus in the build folder. Sources that should count for the fuzzer's coverage
# are compiled in (SOURCES); the rest comes from the libraries.
set(DORQ_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz target runs in the tests")
function(dorq_fuzz name)
  if(NOT DORQ_NATIVE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  cmake_parse_arguments(F "" "SOURCE;SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCE} ${F_SOURCES})
  dorq_warnings(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${name})
  file(MAKE_DIRECTORY ${work}/corpus)
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${DORQ_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
      -print_final_stats=1 -artifact_prefix=${work}/
      ${work}/corpus ${F_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()
