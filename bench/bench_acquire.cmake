# The road's throughput, against one thread doing its work with the project's own code; the
# one-thread loop fills Tlxgrm blocks itself.
vorn_road_bench(bench_acquire)
target_link_libraries(bench_acquire PRIVATE tlxgrm)
