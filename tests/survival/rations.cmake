quorvane_test(rations SOURCES survival/rations_test.cpp LIBS qv_rations)
