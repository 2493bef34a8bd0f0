quorvane_test(threat SOURCES threat/threat_manager_test.cpp LIBS qv_threat)
