# The gradient painter: its band arithmetic is portable, the drawing Windows-only.
list(APPEND UI_PORTABLE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/GradientBase.cpp)
list(APPEND UI_WINDOWS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/Gradient.cpp)
