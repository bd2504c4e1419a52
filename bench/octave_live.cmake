# The panel's liveness while an Octave script waits (bench/octave_live.cpp):
#   tests/x11/with-xvfb build/bin/bench_octave_live
find_program(OCTAVE_LIVE_MKOCTFILE mkoctfile)
find_library(XTST_LIBRARY Xtst)
if(OCTAVE_LIVE_MKOCTFILE AND XTST_LIBRARY)
  velmora_bench(bench_octave_live ${CMAKE_CURRENT_SOURCE_DIR}/octave_live.cpp ${X11_LIBRARIES}
    ${XTST_LIBRARY} util)
  target_include_directories(bench_octave_live PRIVATE ${PROJECT_SOURCE_DIR}/tests/host ${X11_INCLUDE_DIR})
  target_compile_definitions(bench_octave_live PRIVATE
    VELMORA_OCTAVE_DIR="${CMAKE_BINARY_DIR}/octave" VELMORA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(bench_octave_live velmora_octave)
endif()
