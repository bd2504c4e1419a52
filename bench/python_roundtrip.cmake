# The Python round trip is timed inside Python (timeit), not with Google
# Benchmark: the cost measured is the interpreter's call path to the module.
#   cmake --build build --target bench_python_roundtrip
if(TARGET velmora_python)
  add_custom_target(bench_python_roundtrip
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY= XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/python-config
            ${VELMORA_PYTHON_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/python_roundtrip.py
            ${CMAKE_BINARY_DIR}/python
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    USES_TERMINAL)
  add_dependencies(bench_python_roundtrip velmora_python_package)
endif()

# setICArray of 1e6 samples against a NumPy copy, timed inside Python:
#   cmake --build build --target bench_python_setarray
if(TARGET velmora_python)
  add_custom_target(bench_python_setarray
    COMMAND ${CMAKE_COMMAND} -E env DISPLAY= XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/python-config
            ${VELMORA_PYTHON_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/python_setarray.py
            ${CMAKE_BINARY_DIR}/python
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    USES_TERMINAL)
  add_dependencies(bench_python_setarray velmora_python_package)
endif()
