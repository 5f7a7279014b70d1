# Benchmarks of store/.
add_executable(bench_store ${CMAKE_CURRENT_SOURCE_DIR}/bench_store.cpp)
target_include_directories(bench_store PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_store PRIVATE quillo_store benchmark::benchmark_main)

add_executable(bench_add ${CMAKE_CURRENT_SOURCE_DIR}/bench_add.cpp)
target_include_directories(bench_add PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_add PRIVATE quillo_store benchmark::benchmark_main)

# The companion's import and export, measured against one add and one load.
add_executable(bench_transfer ${CMAKE_CURRENT_SOURCE_DIR}/bench_transfer.cpp)
target_include_directories(bench_transfer PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_transfer PRIVATE quillo_companion quillo_store benchmark::benchmark_main)
