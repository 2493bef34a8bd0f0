quorvane_test(mortality SOURCES survival/mortality_test.cpp
  LIBS qv_mortality qv_items qv_residents qv_task_board qv_contract_ids)
