# Benchmarks of ui/: start-up of the main window against a bare Qt window.
add_executable(startup_form startup/FormStartup.cpp)
target_link_libraries(startup_form PRIVATE quillo_ui Qt6::Widgets)
add_executable(startup_bare startup/BareStartup.cpp)
target_link_libraries(startup_bare PRIVATE Qt6::Widgets)

add_executable(bench_ui bench_ui.cpp)
target_link_libraries(bench_ui PRIVATE benchmark::benchmark_main)
target_compile_definitions(bench_ui PRIVATE QUILLO_STARTUP_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(bench_ui startup_form startup_bare)
