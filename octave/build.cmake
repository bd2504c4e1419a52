# The Octave interface: the MEX gateway velmora_mex.mex and the .m files, all
# in build/octave/, so that addpath('build/octave') is all a script needs;
# and the Octave tests (label octave).
find_program(OCTAVE_EXECUTABLE octave)
execute_process(COMMAND ${MKOCTFILE} -p INCFLAGS OUTPUT_VARIABLE octave_incflags
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
separate_arguments(octave_incflags UNIX_COMMAND "${octave_incflags}")
set(octave_include_dirs "")
foreach(flag ${octave_incflags})
  if(flag MATCHES "^-I(.+)$")
    list(APPEND octave_include_dirs ${CMAKE_MATCH_1})
  endif()
endforeach()

execute_process(COMMAND ${MKOCTFILE} -p OCTLIBDIR OUTPUT_VARIABLE octave_lib_dir
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

set(VELMORA_OCTAVE_DIR ${CMAKE_BINARY_DIR}/octave)

# The modules link against the interpreter's libraries and refuse undefined
# symbols, so that a missing piece fails the build and not Octave's loading.
function(velmora_octave_module target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_include_directories(${target} SYSTEM PRIVATE ${octave_include_dirs})
  target_link_directories(${target} PRIVATE ${octave_lib_dir})
  target_link_libraries(${target} PRIVATE octinterp octave)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined)
endfunction()

# The host operations, the gateway and its automation functions.
file(GLOB octave_host_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/host/octave/*.cpp)
add_library(velmora_mex MODULE ${CMAKE_CURRENT_SOURCE_DIR}/velmora_mex.cpp ${octave_host_sources})
set_target_properties(velmora_mex PROPERTIES
  PREFIX "" SUFFIX ".mex"
  LIBRARY_OUTPUT_DIRECTORY ${VELMORA_OCTAVE_DIR})
# Every symbol of ours binds inside the module (-Bsymbolic).
velmora_octave_module(velmora_mex)
# ICs and the control register their classes through static objects, which a
# plain static link would drop.
foreach(lib velmora_control velmora_ics)
  get_target_property(lib_type ${lib} TYPE)
  if(lib_type STREQUAL "STATIC_LIBRARY")
    set_property(TARGET velmora_mex PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endif()
endforeach()
target_link_libraries(velmora_mex PRIVATE velmora_host_common velmora_control velmora_ics velmora_container velmora_ole velmora_display_headless
  velmora_display_x11 velmora_user velmora_gdi ${CMAKE_DL_LIBS})

# A test gateway over the three host operations alone (octave/test).
add_library(velmora_host_test MODULE ${CMAKE_CURRENT_SOURCE_DIR}/test/host_operations_mex.cpp
  ${PROJECT_SOURCE_DIR}/src/host/octave/octave_host.cpp
  ${PROJECT_SOURCE_DIR}/src/container/matlab_host.cpp)
set_target_properties(velmora_host_test PROPERTIES
  PREFIX "" SUFFIX ".mex"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/octave-test)
velmora_octave_module(velmora_host_test)

# The .m side, copied next to the module.
file(GLOB_RECURSE octave_m_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
  ${CMAKE_CURRENT_SOURCE_DIR}/*.m)
set(octave_m_outputs "")
foreach(f ${octave_m_files})
  if(NOT f MATCHES "^test/")
    add_custom_command(OUTPUT ${VELMORA_OCTAVE_DIR}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${f} ${VELMORA_OCTAVE_DIR}/${f}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    list(APPEND octave_m_outputs ${VELMORA_OCTAVE_DIR}/${f})
  endif()
endforeach()
add_custom_target(velmora_octave ALL DEPENDS ${octave_m_outputs} velmora_mex velmora_host_test)

# Each octave/test/*.m is a script that fails with an error; run headless.
if(OCTAVE_EXECUTABLE)
  file(GLOB octave_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test/test_*.m)
  foreach(t ${octave_tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME octave.${name}
      COMMAND ${OCTAVE_EXECUTABLE} --no-gui --no-init-file --quiet --no-window-system
              --eval "addpath('${VELMORA_OCTAVE_DIR}'); addpath('${CMAKE_BINARY_DIR}/octave-test'); addpath('${CMAKE_CURRENT_SOURCE_DIR}/test'); ${name}; exit(0)"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(octave.${name} PROPERTIES LABELS octave TIMEOUT 120
      ENVIRONMENT "DISPLAY=;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config;VELMORA_TEST_OUTPUT=${CMAKE_BINARY_DIR}/octave-test-output")
  endforeach()
  # Ctrl-C while a menu is open on a real X display (its own Xvfb).
  add_test(NAME octave.interrupt_in_menu
    COMMAND ${PROJECT_SOURCE_DIR}/tests/x11/with-xvfb ${CMAKE_CURRENT_SOURCE_DIR}/test/interrupt_in_menu.sh
            ${OCTAVE_EXECUTABLE} ${VELMORA_OCTAVE_DIR}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(octave.interrupt_in_menu PROPERTIES LABELS "octave;x11" TIMEOUT 120
    ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config")
endif()
