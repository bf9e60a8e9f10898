# White box: the capabilities readers are not exported from libtlxcore.so.
target_link_libraries(bench_caps PRIVATE tlxcore_objects vorncommon vornplatform)
target_compile_definitions(bench_caps PRIVATE VORN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
