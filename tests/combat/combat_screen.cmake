quorvane_test(combat_screen SOURCES
  combat/combat_screen_test.cpp
  combat/combat_screen_battlefield_test.cpp
  combat/combat_screen_screenshots_test.cpp
  LIBS qv_combat_view qv_combat qv_roster qv_exploration UI)
