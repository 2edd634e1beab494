# Platform helpers: text, web hosts, colours, titles and DPI arithmetic are portable; the
# machine id, the lobby's paths, sounds, blits and text extents use Windows (and so does
# the shared ini files' lock, a library of its own: see CMakeLists.txt).
list(APPEND NET_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TextUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WealthTitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorParse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dpi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebHost.cpp
)
list(APPEND NET_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MachineId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LobbyPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransparentBlit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextExtent.cpp
)
