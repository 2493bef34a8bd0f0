quorvane_core_area(items SOURCES
  items/item_definition.cpp
  items/item_catalog.cpp
  items/inventory_manager.cpp
  DEPS qv_common qv_residents)
