# The master id lists are header-only so every piece can use them without linking the save.
add_library(qv_contract_ids INTERFACE)
target_include_directories(qv_contract_ids INTERFACE ${QUORVANE_SRC})
target_link_libraries(qv_contract_ids INTERFACE Qt6::Core)
