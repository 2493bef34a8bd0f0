quorvane_bench(screens SOURCES screens_bench.cpp widget_bench_main.cpp LIBS qv_main_screen Qt6::Test OWN_MAIN)
# The game is started the way the interface tests start it.
target_include_directories(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests)
