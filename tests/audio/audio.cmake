# The Ogg fixtures are encoded in the test itself, with libvorbis.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

quorvane_test(audio SOURCES
  audio/audio_fixtures.cpp
  audio/mixer_test.cpp
  audio/weather_audio_layer_test.cpp
  audio/game_audio_director_test.cpp
  audio/device_output_test.cpp
  LIBS qv_audio PkgConfig::VORBIS UI)
