quorvane_bench(main_screen SOURCES main_screen_bench.cpp LIBS qv_main_screen OWN_MAIN)
