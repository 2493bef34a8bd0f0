quorvane_bench(app SOURCES app_bench.cpp LIBS qv_app OWN_MAIN)
