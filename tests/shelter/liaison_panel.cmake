quorvane_test(liaison_snapshot SOURCES shelter/liaison_panel_snapshot_test.cpp
  LIBS qv_liaison_snapshot)
quorvane_test(liaison_panel SOURCES shelter/liaison_panel_test.cpp
  LIBS qv_liaison_panel qv_liaison_snapshot UI)
