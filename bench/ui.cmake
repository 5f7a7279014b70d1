# Benchmarks of ui/: start-up of the main window against a bare Qt window.
add_executable(startup_form startup/FormStartup.cpp)
target_link_libraries(startup_form PRIVATE quillo_ui Qt6::Widgets)
add_executable(startup_bare startup/BareStartup.cpp)
target_link_libraries(startup_bare PRIVATE Qt6::Widgets)

add_executable(bench_ui bench_ui.cpp)
target_link_libraries(bench_ui PRIVATE benchmark::benchmark_main)
target_compile_definitions(bench_ui PRIVATE QUILLO_STARTUP_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(bench_ui startup_form startup_bare)

# The full listing through the window.
add_executable(bench_listing bench_listing.cpp)
target_include_directories(bench_listing PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_listing PRIVATE quillo_ui Qt6::Widgets Qt6::Test benchmark::benchmark)
target_compile_definitions(bench_listing PRIVATE QUILLO_WAVFILES_DIR="${CMAKE_BINARY_DIR}/wavfiles")
add_dependencies(bench_listing quillo_wavfiles)
