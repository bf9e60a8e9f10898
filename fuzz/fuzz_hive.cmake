# The hive text is the platform library's own: its reader and writer are compiled in here.
target_sources(fuzz_hive PRIVATE ${PROJECT_SOURCE_DIR}/platform/src/regstore.cpp)
target_include_directories(fuzz_hive PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                             ${PROJECT_SOURCE_DIR}/platform/src)
target_link_libraries(fuzz_hive PRIVATE vornplatform)
