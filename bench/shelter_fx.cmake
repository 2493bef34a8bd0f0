quorvane_bench(shelter_fx SOURCES shelter_fx_bench.cpp widget_bench_main.cpp LIBS qv_shelter_fx OWN_MAIN)
target_include_directories(bench_shelter_fx PRIVATE ${PROJECT_SOURCE_DIR}/tests)
