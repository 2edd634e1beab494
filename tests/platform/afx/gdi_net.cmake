# The layer's files, GDI wrappers, sockets and downloads (Windows only).
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_gdi_net_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AsyncSocketTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/GdiTest.cpp
    LIBS dorq_afx)

  # The download test reads from a local web server that these two tests start and stop.
  dorq_http_fixture(afx_http ${CMAKE_CURRENT_LIST_DIR}/download_pages.sh)
  dorq_gtest(afx_inet_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/InternetSessionTest.cpp
    LIBS dorq_afx)
  dorq_http_fixture_use(afx_inet_test afx_http DORQ_HTTP_FIXTURE)
endif()

# The control wrappers on real windows.
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_controls_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp
    LIBS dorq_afx)
endif()
