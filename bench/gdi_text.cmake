# Text output: cached TextOutA, measuring, first use, and the repaint of a
# large-font label (the shared glyph cache).
velmora_bench(bench_gdi_text ${CMAKE_CURRENT_SOURCE_DIR}/gdi_text.cpp velmora_gdi)
