quorvane_core_area(rooms SOURCES
  building/room_upgrade_catalog.cpp
  building/room_level_state.cpp
  DEPS qv_common)
