# The world and the day-cycle driver, headless on the shipped data.
quorvane_test(world SOURCES
  main/world_start_test.cpp
  main/world_day_cycle_test.cpp
  main/world_restore_test.cpp
  LIBS qv_world)
