# The shelter's presentation layers: controller and anchors, atmospheres, particles, the day and
# night wash and the passer outside, in a stand-alone scene.
quorvane_test(shelter_fx SOURCES
  shelter/shelter_fx_controller_test.cpp
  shelter/shelter_fx_particles_test.cpp
  shelter/shelter_fx_atmosphere_test.cpp
  shelter/shelter_fx_day_night_test.cpp
  shelter/shelter_fx_threat_test.cpp
  shelter/shelter_fx_scene_test.cpp
  shelter/shelter_fx_images_test.cpp
  LIBS qv_shelter_fx qv_time UI)
