quorvane_core_area(time SOURCES time/calendar_manager.cpp DEPS qv_common)
