target_include_directories(fuzz_ini PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fuzz_ini PRIVATE vornplatform)
