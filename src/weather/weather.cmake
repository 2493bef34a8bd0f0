quorvane_core_area(weather SOURCES
  weather/weather_modifiers.cpp
  weather/weather_transition_rule.cpp
  weather/weather_visual_profile.cpp
  weather/weather_audio_profile.cpp
  weather/weather_definition.cpp
  weather/weather_catalog.cpp
  weather/weather_sequence_manager.cpp
  weather/weather_gameplay_config.cpp
  weather/weather_gameplay.cpp
  DEPS qv_common)
