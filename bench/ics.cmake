# Paint cost of the first instruments, a WaveForm's setICArray with its
# repaint, and a full container repaint with 20 ICs.
velmora_bench(bench_ics ${CMAKE_CURRENT_SOURCE_DIR}/ics.cpp
  velmora_control velmora_host_embedded velmora_display_headless)
