quorvane_core_area(monsters SOURCES
  combat/combat_enemy_definition.cpp
  combat/monster_catalog.cpp
  DEPS qv_common)
