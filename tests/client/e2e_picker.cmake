# The emoticon picker of the maximised client end to end, on a display of 800 x 600
# and on one of 1280 x 1024 (each entry's own).
if(NOT DORQ_NATIVE)
  dorq_e2e_test(picker_e2e_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e/PickerE2eTest.cpp LIBS ZLIB::ZLIB
    SCREENS 800x600 1280x1024)
endif()
