quorvane_bench(audio SOURCES audio_bench.cpp LIBS qv_audio)
