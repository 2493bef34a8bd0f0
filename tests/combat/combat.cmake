quorvane_test(combat SOURCES
  combat/monster_mechanic_catalog_test.cpp
  LIBS qv_combat)
