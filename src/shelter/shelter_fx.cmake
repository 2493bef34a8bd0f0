quorvane_ui_area(shelter_fx SOURCES
  shelter/color_wash_layer.cpp
  shelter/facility_feedback_anchor.cpp
  shelter/fx_images.cpp
  shelter/shelter_atmosphere_layer.cpp
  shelter/shelter_day_night_layer.cpp
  shelter/shelter_exterior_threat_layer.cpp
  shelter/shelter_fx_time.cpp
  shelter/shelter_weather_controller.cpp
  shelter/weather_particle_layer.cpp
  DEPS qv_common qv_time qv_weather qv_ui_kit)
