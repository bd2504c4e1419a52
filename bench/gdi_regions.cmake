# Region and handle costs behind the instrument paints: polygon and ellipse
# regions, XOR/AND combines, small Polygon() fills, pen create/select/delete,
# and wide-pen outlines of shapes far larger than the surface.
velmora_bench(bench_gdi_regions ${CMAKE_CURRENT_SOURCE_DIR}/gdi_regions.cpp velmora_gdi)
