quorvane_bench(main_screen WIDGET SOURCES main_screen_bench.cpp LIBS qv_main_screen)
# The player's save is made on a game started the way the interface tests start one.
target_include_directories(bench_main_screen PRIVATE ${PROJECT_SOURCE_DIR}/tests)
