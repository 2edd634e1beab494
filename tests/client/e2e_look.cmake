# Seeing cards end to end: two clients (a player and his watcher) started by the test
# lobby at one table of the test game server, the watcher's table read from the screen.
if(NOT DORQ_NATIVE)
  dorq_lobby_test(look_e2e_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/e2e/LookE2eTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/table/TableWinTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/table/CardSetMaker.cpp
    LIBS dorq_clientdriver dorq_table dorq_testsupport comctl32 ws2_32)
  add_dependencies(look_e2e_test dorq Roomdeck qdcardres share_pictures)
  set_tests_properties(look_e2e_test PROPERTIES TIMEOUT 300)
endif()
