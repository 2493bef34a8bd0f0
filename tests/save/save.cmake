quorvane_test(save SOURCES
  save/game_state_contract_test.cpp
  LIBS qv_save)
