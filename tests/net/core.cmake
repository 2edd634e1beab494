# Tests of the library's portable core (native under the sanitizers, and under Wine).
dorq_gtest(net_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ByteBufferTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NetUtilTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AesCipherTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZlibStreamTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Base64Test.cpp
  LIBS dorq_net dorq_afx)
if(NOT DORQ_NATIVE)
  dorq_gtest(net_winutil_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/WinUtilTest.cpp
    LIBS dorq_net dorq_afx)
endif()
