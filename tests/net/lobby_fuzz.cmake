# What the lobby hands a game (the launch line, the table data into both the
# client's and the game-frame library's tables, watchers, departed players and
# sign answers), fuzzed beside the wire decoders (native clang only); the readers
# are compiled in for the fuzzer's coverage.
dorq_fuzz(lobby_records_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/LobbyRecordsFuzz.cpp
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/lobby
  SOURCES
    ${PROJECT_SOURCE_DIR}/client/LaunchParams.cpp
    ${PROJECT_SOURCE_DIR}/client/TableRoster.cpp
    ${PROJECT_SOURCE_DIR}/client/LobbyLink.cpp
    ${PROJECT_SOURCE_DIR}/client/LobbySign.cpp
    ${PROJECT_SOURCE_DIR}/frame/FrameTableData.cpp
    ${PROJECT_SOURCE_DIR}/frame/FrameRules.cpp
    ${PROJECT_SOURCE_DIR}/net/LobbyRecords.cpp
  LIBS dorq_client dorq_frame dorq_net dorq_afx)
