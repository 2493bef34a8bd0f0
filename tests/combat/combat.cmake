quorvane_test(combat SOURCES
  combat/monster_mechanic_catalog_test.cpp
  combat/combat_manager_test.cpp
  combat/monster_mechanics_test.cpp
  combat/combat_invariants_test.cpp
  LIBS qv_combat)
