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
endif()

# The README's run command itself, headless, for one game, in a Wine prefix and on a
# display of its own: it may run beside the other tests.
if(NOT DORQ_NATIVE)
  add_test(NAME run_command_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/e2e/run_command_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/run-wineprefix)
  set_tests_properties(run_command_test PROPERTIES TIMEOUT 400)
endif()
