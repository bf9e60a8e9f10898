target_include_directories(fuzz_env PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(fuzz_env PRIVATE VORN_SAMPLES_DIR="${PROJECT_SOURCE_DIR}/samples")
target_link_libraries(fuzz_env PRIVATE tlxcore_objects vorncommon vornplatform)
