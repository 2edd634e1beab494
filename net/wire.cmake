# Message records, codec layers, frames, packets and their reassembly (portable),
# and the sockets, the message connection and the proxies (Windows).
list(APPEND NET_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NetMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AesCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PacketCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Crc32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WireFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WireReceiver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxyHandshake.cpp
)
list(APPEND NET_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SocketHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MsgConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxySocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxyConnector.cpp
)
