# The game-server connection: the message connection with the lobby's proxy
# settings, the connect road and one wrapper per request.
list(APPEND CLIENT_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameConnectionProxy.cpp
)
