quorvane_bench(screens WIDGET SOURCES screens_bench.cpp LIBS qv_main_screen Qt6::Test)
# The game is started the way the interface tests start it.
target_include_directories(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests)
