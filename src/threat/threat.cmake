quorvane_core_area(threat SOURCES
  threat/threat_config.cpp
  threat/threat_manager.cpp
  DEPS qv_common qv_monsters qv_gate qv_items qv_residents qv_weather)
