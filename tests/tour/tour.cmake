quorvane_test(tour SOURCES
  tour/screen_audit.cpp
  tour/tour_test.cpp
  LIBS qv_app UI)
