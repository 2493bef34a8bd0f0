quorvane_core_area(combat SOURCES
  combat/monster_mechanic_state.cpp
  combat/monster_mechanic_catalog.cpp
  combat/combat_manager.cpp
  combat/combat_manager_mechanics.cpp
  DEPS qv_common qv_monsters qv_items qv_residents qv_mortality)
