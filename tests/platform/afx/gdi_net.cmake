# The layer's geometry, files, GDI wrappers, sockets and downloads (Windows only).
if(NOT DORQ_NATIVE)
  dorq_gtest(afx_gdi_net_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AsyncSocketTest.cpp
    LIBS dorq_afx)
endif()
