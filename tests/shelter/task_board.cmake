quorvane_test(task_board SOURCES shelter/task_board_test.cpp LIBS qv_task_board)
