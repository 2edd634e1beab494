# The codec, the packets and their reassembly (portable: also native, under the
# sanitizers), and the connection and proxies against the test peers (Windows).
dorq_gtest(net_codec_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CodecTest.cpp
  LIBS dorq_net)
dorq_gtest(net_packet_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PacketTest.cpp
  LIBS dorq_net)

# Fuzzing of the decoding side (native clang only): each target runs for a bounded
# time from its committed seeds; new inputs go to a corpus in the build folder.
if(DORQ_NATIVE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The decoding sources are compiled into each target so that the fuzzer sees
  # their coverage; the rest comes from the library.
  set(WIRE_FUZZ_SOURCES
    ${PROJECT_SOURCE_DIR}/net/NetMessage.cpp
    ${PROJECT_SOURCE_DIR}/net/AesCodec.cpp
    ${PROJECT_SOURCE_DIR}/net/ZipCodec.cpp
    ${PROJECT_SOURCE_DIR}/net/PacketCodec.cpp
    ${PROJECT_SOURCE_DIR}/net/Frames.cpp
    ${PROJECT_SOURCE_DIR}/net/Crc32.cpp
    ${PROJECT_SOURCE_DIR}/net/WireFormat.cpp
    ${PROJECT_SOURCE_DIR}/net/WireReceiver.cpp)
  set(WIRE_FUZZ_SECONDS 30 CACHE STRING "How long each fuzz target runs in the tests")
  function(wire_fuzz name source corpus)
    add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz/${source} ${ARGN})
    dorq_warnings(${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE dorq_net)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/fuzz-${name})
    file(MAKE_DIRECTORY ${work}/corpus)
    add_test(NAME ${name}
      COMMAND ${name} -max_total_time=${WIRE_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix=${work}/
        ${work}/corpus ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/${corpus})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
  endfunction()
  wire_fuzz(net_decode_fuzz DecodeFuzz.cpp decode ${WIRE_FUZZ_SOURCES})
  wire_fuzz(net_receiver_fuzz ReceiverFuzz.cpp receiver ${WIRE_FUZZ_SOURCES})
endif()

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
