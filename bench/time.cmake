quorvane_bench(calendar SOURCES calendar_bench.cpp LIBS qv_time)
