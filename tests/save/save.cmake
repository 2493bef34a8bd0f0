quorvane_test(save SOURCES
  save/game_state_contract_test.cpp
  save/save_manager_test.cpp
  save/save_crash_test.cpp
  save/save_slot_lock_test.cpp
  save/fuzz/save_pipeline.cpp
  LIBS qv_save)

# Saves in a loop until the kill test shoots it down.
add_executable(save_kill_helper save/save_kill_helper.cpp)
target_link_libraries(save_kill_helper PRIVATE qv_save)
add_dependencies(test_save save_kill_helper)
target_compile_definitions(test_save PRIVATE
  SAVE_KILL_HELPER="$<TARGET_FILE:save_kill_helper>")

# libFuzzer over the load path; clang only, run by hand:
#   build/tests/fuzz_save -max_total_time=60 tests/save/fuzz/corpus
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_save
    save/fuzz/save_fuzz.cpp
    save/fuzz/save_pipeline.cpp
    ${PROJECT_SOURCE_DIR}/src/save/game_state_contract.cpp
    ${PROJECT_SOURCE_DIR}/src/save/save_file_layer.cpp
    ${PROJECT_SOURCE_DIR}/src/save/save_manager.cpp
    ${PROJECT_SOURCE_DIR}/src/common/record.cpp
    ${PROJECT_SOURCE_DIR}/src/common/game_data.cpp
    ${PROJECT_SOURCE_DIR}/src/common/error_log.cpp)
  target_include_directories(fuzz_save PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(fuzz_save PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_save PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_save PRIVATE Qt6::Core nlohmann_json::nlohmann_json)
endif()
