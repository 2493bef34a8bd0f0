quorvane_bench(shelter_fx WIDGET SOURCES shelter_fx_bench.cpp LIBS qv_shelter_fx)
target_include_directories(bench_shelter_fx PRIVATE ${PROJECT_SOURCE_DIR}/tests)
