# From the simulator's release to the application's callback, against bare wake-ups.
include(${CMAKE_CURRENT_SOURCE_DIR}/road.cmake)
vorn_road_bench(bench_latency)
