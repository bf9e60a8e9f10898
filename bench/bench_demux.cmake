# The conversion is measured as Tlxcore calls it: through libqbx72drv.so, on a board that the
# simulator (libvorndm32.so, whose test interface sets the model) stands in for.
target_link_libraries(bench_demux PRIVATE qbx72drv vorndm32 vornplatform)
