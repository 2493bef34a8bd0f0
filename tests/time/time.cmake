quorvane_test(time SOURCES time/calendar_manager_test.cpp LIBS qv_time)
