# The lobby's sign for signed page addresses: the answer's record, its deciphering
# and the signed query are portable; the request and its wait are the application's.
list(APPEND CLIENT_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LobbySign.cpp)
