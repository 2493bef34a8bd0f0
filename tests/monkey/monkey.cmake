# The seeded random player over the real application. The seeds are spread over three
# processes so that a parallel ctest plays them side by side.
quorvane_test(monkey SOURCES
  monkey/monkey_player.cpp
  monkey/monkey_test.cpp
  LIBS qv_app UI)
set(QUORVANE_MONKEY_ENV
  "QT_QPA_PLATFORM=offscreen;QUORVANE_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test_output;GTEST_TOTAL_SHARDS=3")
set_tests_properties(monkey PROPERTIES ENVIRONMENT "${QUORVANE_MONKEY_ENV};GTEST_SHARD_INDEX=0")
foreach(shard 1 2)
  add_test(NAME monkey_${shard} COMMAND test_monkey)
  set_tests_properties(monkey_${shard} PROPERTIES
    ENVIRONMENT "${QUORVANE_MONKEY_ENV};GTEST_SHARD_INDEX=${shard}"
    TIMEOUT ${QUORVANE_TEST_TIMEOUT})
endforeach()
