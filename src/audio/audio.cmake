quorvane_ui_area(audio SOURCES
  audio/pcm_sound.cpp
  audio/sound_decode_queue.cpp
  audio/sound_decoder.cpp
  audio/sound_cache.cpp
  audio/audio_mixer.cpp
  audio/audio_device_output.cpp
  audio/sound_player.cpp
  audio/weather_audio_layer.cpp
  audio/game_audio_director.cpp
  DEPS qv_common qv_ui_kit qv_weather qv_exploration qv_combat qv_climate qv_buildings qv_gate
       qv_threat qv_recruitment qv_research qv_goals qv_rations qv_items)
