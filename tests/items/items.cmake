quorvane_test(items SOURCES
  items/item_catalog_test.cpp
  items/inventory_manager_test.cpp
  LIBS qv_items qv_residents qv_contract_ids)
