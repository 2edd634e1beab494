# The layer's geometry, files, GDI wrappers, sockets and downloads (Windows only).
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_gdi_net_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AsyncSocketTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/GeometryTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/GdiTest.cpp
    LIBS dorq_afx)

  # The download test reads from a local web server that these two tests start and stop.
  set(AFX_HTTP_DIR ${CMAKE_CURRENT_BINARY_DIR}/afx_http)
  add_test(NAME afx_http_server_start
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/http_fixture.sh start ${AFX_HTTP_DIR})
  add_test(NAME afx_http_server_stop
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/http_fixture.sh stop ${AFX_HTTP_DIR})
  set_tests_properties(afx_http_server_start PROPERTIES FIXTURES_SETUP afx_http)
  set_tests_properties(afx_http_server_stop PROPERTIES FIXTURES_CLEANUP afx_http)
  dorq_gtest(afx_inet_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/InternetSessionTest.cpp
    LIBS dorq_afx)
  set_tests_properties(afx_inet_test PROPERTIES FIXTURES_REQUIRED afx_http
    ENVIRONMENT "DORQ_HTTP_FIXTURE=${AFX_HTTP_DIR}")
endif()

# The control wrappers on real windows.
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_controls_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp
    LIBS dorq_afx)
endif()
