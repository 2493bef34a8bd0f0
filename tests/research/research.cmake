quorvane_test(research SOURCES research/research_manager_test.cpp LIBS qv_research)
