# Whole games played through the application root, offscreen, by taps on named controls.
quorvane_test(play SOURCES
  play/fortnight_test.cpp
  play/save_resume_test.cpp
  play/harsh_test.cpp
  play/crash_test.cpp
  play/save_safety_test.cpp
  LIBS qv_app UI)
# The game itself runs as the first copy in the data-folder lock test.
add_dependencies(test_play quorvane)
target_compile_definitions(test_play PRIVATE QUORVANE_GAME_BINARY="$<TARGET_FILE:quorvane>")
