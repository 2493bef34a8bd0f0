quorvane_test(weather SOURCES
  weather/weather_catalog_test.cpp
  weather/weather_sequence_manager_test.cpp
  weather/weather_gameplay_test.cpp
  LIBS qv_weather)
