quorvane_test(goals SOURCES goals/player_goal_manager_test.cpp LIBS qv_goals qv_contract_ids)
