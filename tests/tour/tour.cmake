quorvane_test(tour SOURCES
  tour/screen_audit.cpp
  tour/screen_audit_test.cpp
  tour/tint_in_scaled_window_test.cpp
  tour/tour_test.cpp
  LIBS qv_app UI)
