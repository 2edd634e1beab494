# Flags shared by every target of the project.
set(DORQ_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(DORQ_NATIVE)
  if(DORQ_SANITIZE)
    set(DORQ_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${DORQ_SAN_FLAGS})
    add_link_options(${DORQ_SAN_FLAGS})
  endif()
else()
  # Sources are UTF-8; the program's texts are GBK (code page 936).
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK)
  add_compile_definitions(WINVER=0x0501 _WIN32_WINNT=0x0501 _WIN32_IE=0x0600 NOMINMAX)
  # Executables carry their runtime: nothing from outside the build is needed under Wine.
  add_link_options(-static -static-libgcc -static-libstdc++)
  set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
endif()

# Applies the project's warnings to a target of its own (not to third-party code).
function(dorq_warnings target)
  target_compile_options(${target} PRIVATE ${DORQ_WARNINGS})
endfunction()

# zlib: the mingw package on Windows, the system's on Linux.
find_package(ZLIB REQUIRED)

# A static library of the project; it may start without sources of its own while
# its folder is being filled.
file(WRITE ${CMAKE_BINARY_DIR}/dorq_empty.cpp "// no sources yet\n")
function(dorq_library name)
  add_library(${name} STATIC ${CMAKE_BINARY_DIR}/dorq_empty.cpp)
  dorq_warnings(${name})
endfunction()

# A library whose folder is split into areas: every *.cmake fragment of the folder
# appends its sources to <prefix>_PORTABLE_SOURCES (built natively too) or to
# <prefix>_WINDOWS_SOURCES, so that areas never edit one shared list.
macro(dorq_area_library name prefix)
  dorq_library(${name})
  set(${prefix}_PORTABLE_SOURCES "")
  set(${prefix}_WINDOWS_SOURCES "")
  file(GLOB _dorq_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_dorq_fragment ${_dorq_fragments})
    include(${_dorq_fragment})
  endforeach()
  target_sources(${name} PRIVATE ${${prefix}_PORTABLE_SOURCES})
  if(NOT DORQ_NATIVE)
    target_sources(${name} PRIVATE ${${prefix}_WINDOWS_SOURCES})
  endif()
endmacro()
