# Its own binary, so the process's peak memory is the long game's alone.
quorvane_bench(long_game SOURCES long_game_bench.cpp widget_bench_main.cpp LIBS qv_main_screen Qt6::Test OWN_MAIN)
target_include_directories(bench_long_game PRIVATE ${PROJECT_SOURCE_DIR}/tests)
