# setICValue on growing panels, the WaveForm's paint of growing arrays and
# setICArray, each with kept pictures and merged traces on and off.
velmora_bench(bench_panel ${CMAKE_CURRENT_SOURCE_DIR}/panel.cpp
  velmora_control velmora_host_embedded velmora_display_headless)
