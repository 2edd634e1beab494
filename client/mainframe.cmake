# The main frame with its dispatcher, the lobby link, the start-up and the exit.
# The routing, the endings and the lobby's records are portable.
list(APPEND CLIENT_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ServerDispatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameEndings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyLink.cpp
)
