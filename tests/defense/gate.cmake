quorvane_test(gate SOURCES defense/shelter_gate_state_test.cpp LIBS qv_gate qv_contract_ids)
