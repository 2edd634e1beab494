# End to end: the client started by the test lobby, against the test game server,
# played through its window by the tests' driver (e2e/ClientDriver), which the run
# command's headless game (PlayDriver) uses too.
if(NOT DORQ_NATIVE)
  add_library(dorq_clientdriver STATIC ${CMAKE_CURRENT_LIST_DIR}/e2e/ClientDriver.cpp)
  dorq_warnings(dorq_clientdriver)
  target_link_libraries(dorq_clientdriver PUBLIC dorq_table dorq_testsupport)
  add_executable(PlayDriver ${CMAKE_CURRENT_LIST_DIR}/e2e/PlayDriver.cpp)
  dorq_warnings(PlayDriver)
  target_link_libraries(PlayDriver PRIVATE dorq_clientdriver ws2_32)

  # The rows' common ground: the lobby program, game servers of their own, the
  # launched client and what the server, the lobby and the process saw of it.
  add_library(dorq_e2e STATIC ${CMAKE_CURRENT_LIST_DIR}/e2e/E2eHarness.cpp)
  dorq_warnings(dorq_e2e)
  target_link_libraries(dorq_e2e PUBLIC dorq_clientdriver dorq_testsupport)
endif()

# dorq_e2e_test(NAME SOURCES ... [LIBS ...] [SHARDS n] [SCREENS WxH ...])
# A gtest program of end-to-end rows: built for Windows, run by e2e_prefix.sh in a
# Wine prefix and on a display of its own (the rows of one program one after another,
# the programs beside the other tests), against the peers. SHARDS n runs it as n
# ctest entries, each with its share of the rows (gtest's sharding) and its own prefix.
# SCREENS runs each entry once per screen size, on a display of that size (the entry
# named with the size); without it the display has the usual size.
function(dorq_e2e_test name)
  if(DORQ_NATIVE)
    return()
  endif()
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS;SCREENS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  dorq_warnings(${name})
  target_link_libraries(${name} PRIVATE dorq_e2e ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_dependencies(${name} dorq Roomdeck FakeClient qdcardres share_pictures)
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  if(NOT T_SCREENS)
    set(T_SCREENS usual)
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(screen ${T_SCREENS})
    foreach(i RANGE ${last})
      if(T_SHARDS EQUAL 1)
        set(entry ${name})
      else()
        set(entry ${name}_${i})
      endif()
      set(env "DORQ_PEERS=${DORQ_PEERS_INI};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
      if(NOT screen STREQUAL "usual")
        set(entry ${entry}_${screen})
        list(APPEND env "DORQ_SCREEN=${screen}")
      endif()
      add_test(NAME ${entry}
        COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/e2e/e2e_prefix.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/e2e-prefix-${entry} $<TARGET_FILE:${name}> --gtest_color=no)
      set_tests_properties(${entry} PROPERTIES TIMEOUT 400 FIXTURES_REQUIRED peers ENVIRONMENT "${env}")
    endforeach()
  endforeach()
endfunction()

# The README's run command itself, headless, for one game, in a Wine prefix and on a
# display of its own: it may run beside the other tests.
if(NOT DORQ_NATIVE)
  add_test(NAME run_command_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/run_command_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/run-wineprefix)
  set_tests_properties(run_command_test PROPERTIES TIMEOUT 400)

  dorq_e2e_test(endings_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e/EndingsE2eTest.cpp SHARDS 2)
endif()
