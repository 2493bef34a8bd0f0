quorvane_bench(app SOURCES app_bench.cpp LIBS qv_app OWN_MAIN)
# The probe that makes the long game's save starts it as the interface tests do.
target_include_directories(bench_app PRIVATE ${PROJECT_SOURCE_DIR}/tests)
