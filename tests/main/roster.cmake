quorvane_test(roster SOURCES main/resident_roster_tables_test.cpp LIBS qv_roster)
