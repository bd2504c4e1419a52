velmora_bench(bench_user ${CMAKE_CURRENT_SOURCE_DIR}/user.cpp velmora_display_headless velmora_user)
