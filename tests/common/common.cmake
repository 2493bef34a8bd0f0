quorvane_test(common SOURCES
  common/record_test.cpp
  common/seeded_random_test.cpp
  common/game_data_test.cpp
  common/misc_test.cpp
  LIBS qv_common)
