# The lobby records that every game reads, and what is made of them (portable).
list(APPEND NET_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LobbyRecords.cpp)
