# Our Meter beside Qwt's QwtDial, both painted into an offscreen image in the
# same run. Qwt is a bench-only dependency, never needed by the product: this
# benchmark is built only when Qwt (Debian libqwt-qt5-dev) is installed.
find_package(Qt5 QUIET COMPONENTS Widgets)
find_path(QWT_INCLUDE_DIR qwt_dial.h PATH_SUFFIXES qwt)
find_library(QWT_LIBRARY NAMES qwt-qt5)
if(Qt5Widgets_FOUND AND QWT_INCLUDE_DIR AND QWT_LIBRARY)
  velmora_bench(bench_ics_qwt ${CMAKE_CURRENT_SOURCE_DIR}/ics_qwt.cpp
    velmora_control velmora_host_embedded velmora_display_headless Qt5::Widgets ${QWT_LIBRARY})
  target_include_directories(bench_ics_qwt PRIVATE ${QWT_INCLUDE_DIR})
endif()
