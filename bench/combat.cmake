quorvane_bench(combat SOURCES combat_bench.cpp LIBS qv_combat)
