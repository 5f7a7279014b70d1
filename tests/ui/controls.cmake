# Tests of the controls Qt lacks, which link the controls alone, not the main window.
add_executable(test_ui_controls
  ${CMAKE_CURRENT_LIST_DIR}/BevelPanelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonthCalendarTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimpleComboBoxTest.cpp
)
target_link_libraries(test_ui_controls PRIVATE quillo_controls quillo_test_support_qt Qt6::Test)
gtest_discover_tests(test_ui_controls TEST_PREFIX "controls." DISCOVERY_TIMEOUT 30)
