# Benchmarks of media/.
add_executable(bench_media ${CMAKE_CURRENT_SOURCE_DIR}/bench_media.cpp)
target_link_libraries(bench_media PRIVATE quillo_media benchmark::benchmark_main SDL2::SDL2)
