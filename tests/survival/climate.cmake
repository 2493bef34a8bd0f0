quorvane_test(climate SOURCES
  survival/climate_shelter_climate_manager_test.cpp
  LIBS qv_climate qv_mortality)
