velmora_bench(bench_gdi_text ${CMAKE_CURRENT_SOURCE_DIR}/gdi_text.cpp velmora_gdi)
