velmora_bench(bench_x11 ${CMAKE_CURRENT_SOURCE_DIR}/x11.cpp velmora_display_x11 velmora_control
  velmora_host_embedded
  velmora_display_headless)
