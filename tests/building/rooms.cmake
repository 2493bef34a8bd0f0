quorvane_test(rooms SOURCES building/room_level_state_test.cpp LIBS qv_rooms)
