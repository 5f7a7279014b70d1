# Benchmarks of ui/: start-up of the program to its first drawing on a private Xvfb, against a
# bare Qt window; the end-to-end tests' X server and child process do the starting.
find_package(X11 REQUIRED)
add_executable(startup_bare startup/BareStartup.cpp)
target_link_libraries(startup_bare PRIVATE Qt6::Widgets)

add_executable(bench_ui
  bench_ui.cpp
  startup/FirstDrawing.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e/ChildProcess.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e/XServer.cpp
)
target_include_directories(bench_ui PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_ui PRIVATE benchmark::benchmark_main X11::X11 X11::Xdamage)
target_compile_definitions(bench_ui PRIVATE
  QUILLO_BARE_WINDOW="$<TARGET_FILE:startup_bare>"
  QUILLO_PROGRAM="$<TARGET_FILE:quillo>"
  QUILLO_SHARE_DIR="${CMAKE_BINARY_DIR}/share/quillo")
add_dependencies(bench_ui startup_bare quillo quillo_share)

# The full listing through the window.
add_executable(bench_listing bench_listing.cpp)
target_include_directories(bench_listing PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_listing PRIVATE quillo_ui Qt6::Widgets Qt6::Test benchmark::benchmark)
target_compile_definitions(bench_listing PRIVATE QUILLO_WAVFILES_DIR="${CMAKE_BINARY_DIR}/wavfiles")
add_dependencies(bench_listing quillo_wavfiles)
