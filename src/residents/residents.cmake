quorvane_core_area(residents SOURCES
  residents/resident_vitals.cpp
  residents/resident_profile.cpp
  DEPS qv_common)
