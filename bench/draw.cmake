velmora_bench(bench_draw ${CMAKE_CURRENT_SOURCE_DIR}/draw.cpp velmora_draw)
