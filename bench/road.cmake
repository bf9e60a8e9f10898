# vorn_road_bench(<target>): a benchmark of the whole road, as an application drives it:
# libtlxcore.so, the board driver it loads at run time and the simulator (whose test interface
# sets the pacing), on the sample environment, with the shared roads of road.cpp; further
# boards reach the simulator through links named after their devices.
function(vorn_road_bench target)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/road.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tlxcore vorndm32 vornplatform)
  target_compile_definitions(${target} PRIVATE VORN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples"
                                                VORN_BIN_DIR="$<TARGET_FILE_DIR:vorndm32>")
  add_dependencies(${target} qbx72drv)
endfunction()
