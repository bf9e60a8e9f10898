# The conversions are measured as applications call them: through libtlxcore.so.
target_link_libraries(bench_temperature PRIVATE tlxcore)
# The Horner loop beside them is compiled with the options of the conversions' own source.
get_source_file_property(_vorn_temperature_options ${PROJECT_SOURCE_DIR}/core/src/temperature.cpp
                         DIRECTORY ${PROJECT_SOURCE_DIR}/core COMPILE_OPTIONS)
target_sources(bench_temperature PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/horner.cpp)
target_include_directories(bench_temperature PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
if(_vorn_temperature_options)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/horner.cpp PROPERTIES
                              COMPILE_OPTIONS "${_vorn_temperature_options}")
endif()
