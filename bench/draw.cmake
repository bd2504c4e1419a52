velmora_bench(draw_bench ${CMAKE_CURRENT_SOURCE_DIR}/draw.cpp velmora_draw)
