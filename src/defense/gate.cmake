quorvane_core_area(gate SOURCES
  defense/gate_config.cpp
  defense/shelter_gate_state.cpp
  DEPS qv_common qv_items)
