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
# The wait hook is the one file that includes the interpreter's own C++
# headers, and those are written for C++17, the standard Octave 7 is built
# with: under C++20 libstdc++'s vector is constexpr, and clang instantiates
# vector<symbol_scope>'s members inside symscope.h, where symbol_scope is
# still incomplete (GCC defers them and accepts it). That file is compiled
# as C++17, the same inline code the interpreter itself was compiled with;
# its header declares two plain functions, so the rest stays C++20.
set(octave_internal_sources ${PROJECT_SOURCE_DIR}/src/host/octave/wait_hook.cpp)
list(REMOVE_ITEM octave_host_sources ${octave_internal_sources})
add_library(velmora_octave_internals OBJECT ${octave_internal_sources})
set_target_properties(velmora_octave_internals PROPERTIES CXX_STANDARD 17)
target_include_directories(velmora_octave_internals PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(velmora_octave_internals SYSTEM PRIVATE ${octave_include_dirs})
add_library(velmora_mex MODULE ${CMAKE_CURRENT_SOURCE_DIR}/velmora_mex.cpp ${octave_host_sources}
            $<TARGET_OBJECTS:velmora_octave_internals>)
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
target_link_libraries(velmora_mex PRIVATE velmora_host_common velmora_control velmora_ics velmora_container velmora_ole velmora_display_web velmora_display_headless
  velmora_display_x11 velmora_user velmora_gdi ${CMAKE_DL_LIBS})

# A test gateway over the three host operations alone (octave/test).
if(VELMORA_TESTS AND VELMORA_OCTAVE_TESTS)
  add_library(velmora_host_test MODULE ${CMAKE_CURRENT_SOURCE_DIR}/test/host_operations_mex.cpp
    ${PROJECT_SOURCE_DIR}/src/host/octave/octave_host.cpp
    ${PROJECT_SOURCE_DIR}/src/container/matlab_host.cpp)
  set_target_properties(velmora_host_test PROPERTIES
    PREFIX "" SUFFIX ".mex"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/octave-test)
  velmora_octave_module(velmora_host_test)
endif()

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
# The reference pages and their pictures, for velmora_doc: doc/ beside the
# .m files, as in the installed forms.
file(GLOB_RECURSE doc_pages CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/doc
  ${PROJECT_SOURCE_DIR}/doc/*.md ${PROJECT_SOURCE_DIR}/doc/*.png)
foreach(f ${doc_pages})
  add_custom_command(OUTPUT ${VELMORA_OCTAVE_DIR}/doc/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/${f} ${VELMORA_OCTAVE_DIR}/doc/${f}
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/${f})
  list(APPEND octave_m_outputs ${VELMORA_OCTAVE_DIR}/doc/${f})
endforeach()
add_custom_target(velmora_octave ALL DEPENDS ${octave_m_outputs} velmora_mex)
if(TARGET velmora_host_test)
  add_dependencies(velmora_octave velmora_host_test)
endif()

# cmake --install: the .m files (with private/ and the reference pages) in
# a folder of Octave's site tree, the module under lib/. Octave runs the
# folder's PKG_ADD when the folder joins its path, which adds the module's
# folder; under the prefix /usr the site folder is on Octave's path from
# the start.
include(GNUInstallDirs)
set(VELMORA_INSTALL_M_DIR ${CMAKE_INSTALL_DATADIR}/octave/site/m/velmora CACHE STRING
    "Where cmake --install puts the .m files (relative to the prefix)")
set(VELMORA_INSTALL_MEX_DIR ${CMAKE_INSTALL_LIBDIR}/octave/site/oct/velmora CACHE STRING
    "Where cmake --install puts velmora_mex.mex (relative to the prefix)")
install(TARGETS velmora_mex LIBRARY DESTINATION ${VELMORA_INSTALL_MEX_DIR})
# velmora_mex.m carries the module's help: it goes beside the module.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/velmora_mex.m DESTINATION ${VELMORA_INSTALL_MEX_DIR})
foreach(f ${octave_m_files})
  if(NOT f MATCHES "^test/" AND NOT f STREQUAL "velmora_mex.m")
    get_filename_component(sub ${f} DIRECTORY)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/${f} DESTINATION ${VELMORA_INSTALL_M_DIR}/${sub})
  endif()
endforeach()
foreach(f ${doc_pages})
  get_filename_component(sub ${f} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/${f} DESTINATION ${VELMORA_INSTALL_M_DIR}/doc/${sub})
endforeach()
# The module's folder as the prefix has it at install time (--prefix).
install(CODE "
  set(m_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_M_DIR}\")
  set(mex_dir \"\${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_MEX_DIR}\")
  file(WRITE \"\${m_dir}/PKG_ADD\" \"addpath ('\${mex_dir}');\\n\")
  file(WRITE \"\${m_dir}/PKG_DEL\" \"rmpath ('\${mex_dir}');\\n\")
  message(STATUS \"Installing: \${m_dir}/PKG_ADD\")
")

# Each octave/test/*.m is a script that fails with an error; run headless.
if(OCTAVE_EXECUTABLE AND VELMORA_TESTS AND VELMORA_OCTAVE_TESTS)
  file(GLOB octave_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test/test_*.m)
  foreach(t ${octave_tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME octave.${name}
      COMMAND ${OCTAVE_EXECUTABLE} --no-gui --no-init-file --quiet --no-window-system --no-history
              --eval "addpath('${VELMORA_OCTAVE_DIR}'); addpath('${CMAKE_BINARY_DIR}/octave-test'); addpath('${CMAKE_CURRENT_SOURCE_DIR}/test'); ${name}; exit(0)"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(octave.${name} PROPERTIES LABELS octave TIMEOUT 120
      ENVIRONMENT "DISPLAY=;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config;VELMORA_TEST_OUTPUT=${CMAKE_BINARY_DIR}/octave-test-output")
  endforeach()

  # The window as an X server shows it (needs Xvfb, as the x11 tests do).
  file(GLOB octave_x11_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test/x11_test_*.m)
  foreach(t ${octave_x11_tests})
    get_filename_component(name ${t} NAME_WE)
    add_test(NAME octave.${name}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/x11/with-xvfb
              ${OCTAVE_EXECUTABLE} --no-gui --no-init-file --quiet --no-window-system --no-history
              --eval "addpath('${VELMORA_OCTAVE_DIR}'); addpath('${CMAKE_CURRENT_SOURCE_DIR}/test'); ${name}; exit(0)"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(octave.${name} PROPERTIES LABELS "octave;x11" TIMEOUT 120
      ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config")
  endforeach()
  # Ctrl-C while a menu is open on a real X display (its own Xvfb).
  add_test(NAME octave.interrupt_in_menu
    COMMAND ${PROJECT_SOURCE_DIR}/tests/x11/with-xvfb ${CMAKE_CURRENT_SOURCE_DIR}/test/interrupt_in_menu.sh
            ${OCTAVE_EXECUTABLE} ${VELMORA_OCTAVE_DIR}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(octave.interrupt_in_menu PROPERTIES LABELS "octave;x11" TIMEOUT 120
    ENVIRONMENT "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/octave-config")
endif()
