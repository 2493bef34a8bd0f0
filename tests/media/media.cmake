quorvane_test(media UI SOURCES
  media/media_test.cpp
  media/wav_reader.cpp
  LIBS qv_media_art qv_roster qv_task_board Qt6::Gui)
target_compile_definitions(test_media PRIVATE
  QUORVANE_MEDIA_MANIFEST="${PROJECT_SOURCE_DIR}/assets/media_manifest.txt")
