# table_bench: the card table's painting under Wine against its floor (Windows build,
# run by tools/bench/table_bench.sh on a display of its own).
if(NOT DORQ_NATIVE)
  add_executable(table_bench ${CMAKE_CURRENT_LIST_DIR}/TableBench.cpp)
  dorq_warnings(table_bench)
  target_link_libraries(table_bench PRIVATE dorq_table dorq_client dorq_res dorq_ui dorq_imagekit dorq_net
    dorq_afx ws2_32)
  # It finds the build's card library beside it, as the lobby's.
  add_dependencies(table_bench qdcardres)
endif()
