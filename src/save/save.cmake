quorvane_core_area(save SOURCES
  save/game_state_contract.cpp
  save/save_file_layer.cpp
  save/save_manager.cpp
  save/save_slot_lock.cpp
  DEPS qv_common qv_contract_ids)
