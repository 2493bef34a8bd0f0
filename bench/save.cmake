quorvane_bench(save SOURCES save_bench.cpp LIBS qv_save)
