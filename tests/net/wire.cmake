# The codec, the packets and their reassembly (portable: also native, under the
# sanitizers), and the connection and proxies against the test peers (Windows).
dorq_gtest(net_codec_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CodecTest.cpp
  LIBS dorq_net)
dorq_gtest(net_packet_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PacketTest.cpp
  LIBS dorq_net)

# Fuzzing of the decoding side (native clang only). The decoding sources are
# compiled into each target so that the fuzzer sees their coverage.
set(WIRE_FUZZ_SOURCES
  ${PROJECT_SOURCE_DIR}/net/NetMessage.cpp
  ${PROJECT_SOURCE_DIR}/net/AesCodec.cpp
  ${PROJECT_SOURCE_DIR}/net/ZipCodec.cpp
  ${PROJECT_SOURCE_DIR}/net/PacketCodec.cpp
  ${PROJECT_SOURCE_DIR}/net/Frames.cpp
  ${PROJECT_SOURCE_DIR}/net/Crc32.cpp
  ${PROJECT_SOURCE_DIR}/net/WireFormat.cpp
  ${PROJECT_SOURCE_DIR}/net/WireReceiver.cpp)
dorq_fuzz(net_decode_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/DecodeFuzz.cpp
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/decode SOURCES ${WIRE_FUZZ_SOURCES} LIBS dorq_net)
dorq_fuzz(net_receiver_fuzz SOURCE ${CMAKE_CURRENT_LIST_DIR}/fuzz/ReceiverFuzz.cpp
  SEEDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/receiver SOURCES ${WIRE_FUZZ_SOURCES} LIBS dorq_net)

if(NOT DORQ_NATIVE)
  dorq_peer_test(net_connection_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionTest.cpp
    LIBS dorq_net dorq_testsupport)
endif()

dorq_gtest(net_proxy_handshake_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProxyHandshakeTest.cpp
  LIBS dorq_net)
if(NOT DORQ_NATIVE)
  dorq_peer_test(net_proxy_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ProxyTest.cpp
    LIBS dorq_net dorq_testsupport)
endif()
