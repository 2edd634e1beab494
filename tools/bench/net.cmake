# net_bench: the connection's figures against the test peers (Windows build, run
# under Wine by tools/bench/net_bench.sh, which starts and stops the peers).
if(NOT DORQ_NATIVE AND TARGET dorq_testsupport)
  add_executable(net_bench ${CMAKE_CURRENT_LIST_DIR}/NetBench.cpp)
  dorq_warnings(net_bench)
  target_link_libraries(net_bench PRIVATE dorq_net dorq_testsupport)
endif()
