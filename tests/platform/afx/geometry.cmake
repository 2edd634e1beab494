# The layer's geometry: natively under the sanitizers and under Wine, the same cases.
dorq_gtest(afx_geometry_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeometryTest.cpp
  LIBS dorq_afx)
