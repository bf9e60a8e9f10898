# Measured as applications call it: through libtlxcore.so.
target_link_libraries(bench_tables PRIVATE tlxcore)
