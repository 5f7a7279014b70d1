# Benchmarks of search/: a search over the loaded persons.
add_executable(bench_search ${CMAKE_CURRENT_SOURCE_DIR}/bench_search.cpp)
target_include_directories(bench_search PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_search PRIVATE quillo_search benchmark::benchmark_main)
