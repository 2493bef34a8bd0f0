quorvane_test(shelter_view SOURCES
  shelter/shelter_view_actor_test.cpp
  shelter/shelter_view_screen_test.cpp
  shelter/shelter_view_controls_test.cpp
  shelter/shelter_view_screenshot_test.cpp
  shelter/shelter_view_game_test.cpp
  LIBS qv_shelter_view qv_world qv_audio UI)
