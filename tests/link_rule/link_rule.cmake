# The link rule's check refuses a core file that reaches a widget header through a project
# header, and lets one that stays with Qt Core through.
set(link_rule_dir ${CMAKE_CURRENT_LIST_DIR}/fixture)
add_test(NAME link_rule_refuses_screen_headers
         COMMAND ${CMAKE_COMMAND} -DPIECE=qv_fixture -DSRC=${link_rule_dir}
                 -DSTAMP=${PROJECT_BINARY_DIR}/link_rule_refused.stamp
                 -DSOURCES=${link_rule_dir}/reaches_gui.cpp
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_core_includes.cmake)
set_tests_properties(link_rule_refuses_screen_headers PROPERTIES
  PASS_REGULAR_EXPRESSION "may use Qt Core only.*gui_helper.h: #include <QtGui/QColor>")
add_test(NAME link_rule_accepts_core_headers
         COMMAND ${CMAKE_COMMAND} -DPIECE=qv_fixture -DSRC=${link_rule_dir}
                 -DSTAMP=${PROJECT_BINARY_DIR}/link_rule_accepted.stamp
                 -DSOURCES=${link_rule_dir}/core_only.cpp
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_core_includes.cmake)
