# Memory over long runs: RSS after 10^5 create/delete cycles of a control with
# one instrument of each kind, and the cost of 10^4 setters on a panel of 50.
#   build/bin/bench_resources
velmora_bench(bench_resources ${CMAKE_CURRENT_SOURCE_DIR}/resources.cpp
  velmora_control velmora_host_embedded velmora_display_headless)
