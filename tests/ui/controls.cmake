# Tests of the controls Qt lacks.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(test_ui_controls
  ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp
)
target_link_libraries(test_ui_controls PRIVATE quillo_ui quillo_picture_drawing quillo_test_support Qt6::Test)
gtest_discover_tests(test_ui_controls DISCOVERY_TIMEOUT 30)
