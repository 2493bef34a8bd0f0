quorvane_test(monsters SOURCES combat/monsters_catalog_test.cpp LIBS qv_monsters qv_contract_ids)
