quorvane_test(save_coordinator SOURCES
  save/game_save_coordinator_test.cpp
  save/save_round_trip_test.cpp
  save/near_zero_health_test.cpp
  LIBS qv_save_coordinator qv_rest_guard)
