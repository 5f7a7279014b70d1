# Benchmarks of sync/: `quillo sync` against Radicale, over vdirsyncer and the raw requests. The
# servers come from the tests' fixture, so it needs the tests' sync support.
if(TARGET quillo_sync_test_support)
  add_executable(bench_sync ${CMAKE_CURRENT_SOURCE_DIR}/bench_sync.cpp)
  target_include_directories(bench_sync PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_sync PRIVATE quillo_sync_test_support Qt6::Core Qt6::Network
    benchmark::benchmark)
  target_compile_definitions(bench_sync PRIVATE
    QUILLO_COMPANION="$<TARGET_FILE:quillo-companion>"
    QUILLO_DEFAULTS_DATABASE="${PROJECT_SOURCE_DIR}/defaults/database")
  add_dependencies(bench_sync quillo-companion)
endif()
