# The Octave round trip is timed inside Octave, not with Google Benchmark: the
# cost measured is the interpreter's call path to the gateway.
#   cmake --build build --target bench_octave_roundtrip
find_program(OCTAVE_BENCH_EXECUTABLE octave)
if(OCTAVE_BENCH_EXECUTABLE)
  add_custom_target(bench_octave_roundtrip
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY= XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config
            ${OCTAVE_BENCH_EXECUTABLE} --no-gui --no-init-file --quiet
            ${CMAKE_CURRENT_SOURCE_DIR}/octave_roundtrip.m ${CMAKE_BINARY_DIR}/octave
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    USES_TERMINAL)
  add_dependencies(bench_octave_roundtrip velmora_octave)
endif()

# setICArray of 1e3 and 1e5 samples from a script, timed inside Octave:
#   cmake --build build --target bench_octave_setarray
if(OCTAVE_BENCH_EXECUTABLE)
  add_custom_target(bench_octave_setarray
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY= XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config
            ${OCTAVE_BENCH_EXECUTABLE} --no-gui --no-init-file --quiet
            ${CMAKE_CURRENT_SOURCE_DIR}/octave_setarray.m ${CMAKE_BINARY_DIR}/octave
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    USES_TERMINAL)
  add_dependencies(bench_octave_setarray velmora_octave)
endif()

# setICValue on a Meter alone and beside 200 overlapping or clipped
# instruments, from a script:
#   cmake --build build --target bench_octave_layouts
if(OCTAVE_BENCH_EXECUTABLE)
  add_custom_target(bench_octave_layouts
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY= XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config
            ${OCTAVE_BENCH_EXECUTABLE} --no-gui --no-init-file --no-history --quiet
            ${CMAKE_CURRENT_SOURCE_DIR}/octave_layouts.m ${CMAKE_BINARY_DIR}/octave
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    USES_TERMINAL)
  add_dependencies(bench_octave_layouts velmora_octave)
endif()
