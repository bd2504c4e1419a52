velmora_bench(bench_web ${CMAKE_CURRENT_SOURCE_DIR}/web.cpp velmora_display_web velmora_control
  velmora_host_embedded velmora_display_headless Boost::headers Threads::Threads PNG::PNG)
target_include_directories(bench_web PRIVATE ${PROJECT_SOURCE_DIR}/tests/web)
target_compile_definitions(bench_web PRIVATE BOOST_BEAST_USE_STD_STRING_VIEW)
