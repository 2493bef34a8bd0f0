quorvane_test(residents SOURCES
  residents/resident_vitals_test.cpp
  residents/resident_profile_test.cpp
  LIBS qv_residents qv_contract_ids)
