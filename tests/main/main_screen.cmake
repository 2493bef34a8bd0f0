quorvane_test(main_screen SOURCES
  main/main_screen_test.cpp
  LIBS qv_main_screen UI)
