# The whole road: libtlxcore.so, the board driver it loads at run time and the simulator
# (whose test interface sets the pacing), on the sample environment; further boards reach the
# simulator through links named after their devices.
target_link_libraries(bench_acquire PRIVATE tlxcore vorndm32 vornplatform)
target_compile_definitions(bench_acquire PRIVATE VORN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples"
                                                 VORN_BIN_DIR="$<TARGET_FILE_DIR:vorndm32>")
add_dependencies(bench_acquire qbx72drv)
