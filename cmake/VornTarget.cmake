# Shared compile settings for the project's own targets.

set(VORN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wformat=2 -Wundef)
if(VORN_WERROR)
  list(APPEND VORN_WARNINGS -Werror)
endif()

# VORN_SANITIZE_FLAG: the one flag that names the sanitizers (empty without), also for what the
# tests build outside the project (the install test's programs).
set(VORN_SANITIZE_FLAG "")
if(VORN_SANITIZE)
  string(REPLACE ";" "," _vorn_san "${VORN_SANITIZE}")
  set(VORN_SANITIZE_FLAG -fsanitize=${_vorn_san})
  add_compile_options(${VORN_SANITIZE_FLAG} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(${VORN_SANITIZE_FLAG})
  if("${VORN_SANITIZE}" MATCHES "undefined")
    add_compile_options(-fsanitize=float-cast-overflow)
  endif()
endif()

if(VORN_FUZZ)
  # Coverage for libFuzzer in every object the fuzz targets link.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# vorn_target(<target>): the project's warnings (as errors with VORN_WERROR) and hidden symbols.
function(vorn_target target)
  target_compile_options(${target} PRIVATE ${VORN_WARNINGS})
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# vorn_library(<target> <output name> <export map>): a shared library that exports only the
# names its linker version script lists.
function(vorn_shared_library target output map)
  vorn_target(${target})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output})
  target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
  if(NOT VORN_SANITIZE)
    # Sanitizer runtimes are resolved from the executable, so only plain builds can insist
    # that a library names every symbol it needs.
    target_link_options(${target} PRIVATE "-Wl,--no-undefined")
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# vorn_test(<name> [SERIAL] LABELS <labels...> SOURCES <files...> LIBS <libs...>): one GoogleTest
# executable, registered with CTest test by test. SERIAL runs its tests alone, for tests that load
# every processor on purpose.
function(vorn_test name)
  cmake_parse_arguments(T "SERIAL" "" "LABELS;SOURCES;LIBS" ${ARGN})
  if(NOT VORN_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  vorn_target(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # Labels are set from an include file of our own: a list of labels given to the discovery
  # as a property is split apart on its way into the generated test file.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${_labels_file}
       "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\" RUN_SERIAL ${T_SERIAL})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
endfunction()
