# The conversions are measured as applications call them: through libtlxcore.so.
target_link_libraries(bench_temperature PRIVATE tlxcore)
