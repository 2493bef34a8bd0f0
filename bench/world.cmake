quorvane_bench(world SOURCES world_bench.cpp LIBS qv_world)
