quorvane_test(recruitment SOURCES
  recruitment/recruitment_config_test.cpp
  recruitment/recruitment_manager_test.cpp
  LIBS qv_recruitment qv_rooms)
