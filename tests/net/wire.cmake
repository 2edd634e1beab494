# The codec, the packets and their reassembly (portable: also native, under the
# sanitizers), and the connection and proxies against the test peers (Windows).
dorq_gtest(net_codec_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CodecTest.cpp
  LIBS dorq_net)
dorq_gtest(net_packet_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PacketTest.cpp
  LIBS dorq_net)
