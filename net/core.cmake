# The library's portable core (also built natively) and its Windows-only helpers.
list(APPEND NET_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ByteBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HandOutList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AesCipher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Log.cpp
)
list(APPEND NET_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WinUtil.cpp
)
# Built on the layer's strings and arrays.
list(APPEND NET_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MemStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZlibStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Base64.cpp
)
