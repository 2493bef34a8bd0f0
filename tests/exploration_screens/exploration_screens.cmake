# The search screen against a real expedition on a headless game, and the region map's placement.
quorvane_test(exploration_screens SOURCES
  exploration_screens/screen_test_support.cpp
  exploration_screens/search_screen_test.cpp
  exploration_screens/map_test_view.cpp
  exploration_screens/region_map_layout_test.cpp
  LIBS qv_exploration_screens qv_main_screen qv_world UI)
