# The road's throughput, against one thread doing its work with the project's own code; the
# one-thread loop fills Tlxgrm blocks itself.
include(${CMAKE_CURRENT_SOURCE_DIR}/road.cmake)
vorn_road_bench(bench_acquire)
target_link_libraries(bench_acquire PRIVATE tlxgrm)
