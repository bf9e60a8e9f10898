# From the simulator's release to the application's callback, against bare wake-ups.
vorn_road_bench(bench_latency)
