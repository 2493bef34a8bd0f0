quorvane_test(rations SOURCES survival/rations_test.cpp LIBS qv_rations)
quorvane_test(ration_dialog SOURCES survival/ration_dialog_test.cpp
  LIBS qv_ration_dialog qv_rations qv_roster UI)
