# Benchmarks of store/.
add_executable(bench_store ${CMAKE_CURRENT_SOURCE_DIR}/bench_store.cpp)
target_include_directories(bench_store PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_store PRIVATE quillo_store benchmark::benchmark_main)
