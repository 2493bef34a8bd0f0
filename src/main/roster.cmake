quorvane_core_area(roster SOURCES
  main/resident_roster_tables.cpp
  DEPS qv_common qv_contract_ids)
