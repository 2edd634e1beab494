# Strings and collections of the layer: natively under the sanitizers and under Wine.
dorq_gtest(afx_strings_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CStringTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CArrayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CListTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CMapTest.cpp
  LIBS dorq_afx)

if(NOT DORQ_NATIVE)
  enable_language(RC)
  dorq_gtest(afx_strings_win_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/StringTableWinTest.cpp ${CMAKE_CURRENT_LIST_DIR}/StringTableTest.rc
    LIBS dorq_afx)
endif()
