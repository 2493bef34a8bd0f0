quorvane_core_area(combat SOURCES
  combat/monster_mechanic_state.cpp
  combat/monster_mechanic_catalog.cpp
  DEPS qv_common)
