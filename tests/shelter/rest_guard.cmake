quorvane_test(rest_guard SOURCES shelter/rest_guard_test.cpp LIBS qv_rest_guard qv_residents)
