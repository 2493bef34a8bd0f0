# Its own binary, so the process's peak memory is the long game's alone.
quorvane_bench(long_game WIDGET SOURCES long_game_bench.cpp LIBS qv_main_screen Qt6::Test)
target_include_directories(bench_long_game PRIVATE ${PROJECT_SOURCE_DIR}/tests)
