# GDI core speed: rectangle fill and BitBlt against memset/memcpy, and lines.
velmora_bench(bench_gdi_core ${CMAKE_CURRENT_SOURCE_DIR}/gdi_core.cpp velmora_gdi)
