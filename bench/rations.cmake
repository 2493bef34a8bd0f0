quorvane_bench(rations SOURCES rations_bench.cpp LIBS qv_rations qv_contract_ids)
