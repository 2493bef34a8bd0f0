quorvane_bench(save SOURCES save_bench.cpp LIBS qv_save_coordinator)
# The late-game state is built the way the save tests build a game.
target_include_directories(bench_save PRIVATE ${PROJECT_SOURCE_DIR}/tests)
