# End-to-end rows of start-up and of the lobby's records: the real client started
# by the test lobby under Wine, against the game server and scripted servers, in a
# Wine prefix of the program's own (dorq_e2e_test). Its rows share the harness's
# lobby and one game server and run side by side (e2e/ClientRun). The exchange page
# that sign answers reach is served by a web server of its own.
if(NOT DORQ_NATIVE)
  add_library(dorq_clientrun STATIC ${CMAKE_CURRENT_LIST_DIR}/e2e/ClientRun.cpp)
  dorq_warnings(dorq_clientrun)
  target_link_libraries(dorq_clientrun PUBLIC dorq_e2e)
  dorq_e2e_test(client_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e/StartupE2eTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e/LobbyRecordsE2eTest.cpp LIBS dorq_clientrun dorq_net)
  dorq_http_fixture(e2e_pages ${CMAKE_CURRENT_LIST_DIR}/e2e/e2e_pages.sh)
  set_tests_properties(client_e2e_test PROPERTIES FIXTURES_REQUIRED "peers;e2e_pages"
    ENVIRONMENT "DORQ_PEERS=${DORQ_PEERS_INI};GTEST_TOTAL_SHARDS=1;GTEST_SHARD_INDEX=0;DORQ_HTTP_E2E=${e2e_pages_DIR}")
endif()
