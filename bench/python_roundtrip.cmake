# The Python benchmarks are timed inside Python (timeit), not with Google
# Benchmark: the cost measured is the interpreter's call path to the module.
#   cmake --build build --target bench_python_roundtrip   (getICValue)
#   cmake --build build --target bench_python_setarray    (setICArray of 1e6 samples
#                                                          against a NumPy copy)
if(TARGET velmora_python)
  foreach(name roundtrip setarray)
    add_custom_target(bench_python_${name}
      COMMAND ${CMAKE_COMMAND} -E env DISPLAY= XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/python-config
              ${VELMORA_PYTHON_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/python_${name}.py
              ${CMAKE_BINARY_DIR}/python
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      USES_TERMINAL)
    add_dependencies(bench_python_${name} velmora_python_package)
  endforeach()
endif()
