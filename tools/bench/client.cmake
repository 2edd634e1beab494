# The client's benchmarks under Wine (Windows build; run by tools/bench/client_bench.sh,
# which starts the peers and lays out the installation):
#   startup_bench  CreateProcess to the entered table painted, beside an empty window program;
#   push_bench     a pushed pass to the end of the table's repaint, in process.
if(NOT DORQ_NATIVE AND TARGET dorq_testsupport)
  add_executable(bench_empty_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/EmptyWindow.cpp)
  dorq_warnings(bench_empty_window)
  add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp)
  dorq_warnings(startup_bench)
  target_link_libraries(startup_bench PRIVATE dorq_testsupport ws2_32)
  add_dependencies(startup_bench bench_empty_window dorq Roomdeck)
  add_executable(push_bench ${CMAKE_CURRENT_LIST_DIR}/PushBench.cpp)
  dorq_warnings(push_bench)
  target_link_libraries(push_bench PRIVATE dorq_table dorq_client dorq_res dorq_ui dorq_imagekit dorq_net
    dorq_testsupport dorq_afx ws2_32)
  add_dependencies(push_bench qdcardres)
endif()
