# Cross toolchain for x86_64 Windows with mingw-w64 (posix threads). The product is
# the 32-bit build; this one serves the tests on machines that cannot run 32-bit x86
# code, under 64-bit Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every test program runs with the heap checked and fails on a fault that Wine would
# only log (tools/winecheck.sh).
get_filename_component(_dorq_winecheck ${CMAKE_CURRENT_LIST_DIR}/../tools/winecheck.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${_dorq_winecheck} /usr/lib/wine/wine64)
