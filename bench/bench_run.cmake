# Measured as applications call it: through libtlxcore.so, with the recording fake driver
# (built with the tests) in place of a board driver.
target_link_libraries(bench_run PRIVATE tlxcore)
if(TARGET fakedrv_full)
  add_dependencies(bench_run fakedrv_full)
endif()
