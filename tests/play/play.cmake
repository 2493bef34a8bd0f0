# Whole games played through the application root, offscreen, by taps on named controls.
quorvane_test(play SOURCES
  play/fortnight_test.cpp
  play/save_resume_test.cpp
  play/harsh_test.cpp
  play/crash_test.cpp
  LIBS qv_app UI)
