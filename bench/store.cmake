# Benchmarks of store/.
add_executable(bench_store ${CMAKE_CURRENT_SOURCE_DIR}/bench_store.cpp)
target_link_libraries(bench_store PRIVATE quillo_store benchmark::benchmark_main)
