# setICValue on one Meter beside overlapping, clipped and every-kind layouts
# (the reference pages' examples are read from doc/instruments).
velmora_bench(bench_panel_layouts ${CMAKE_CURRENT_SOURCE_DIR}/panel_layouts.cpp
  velmora_control velmora_host_embedded velmora_display_headless)
target_compile_definitions(bench_panel_layouts PRIVATE VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
