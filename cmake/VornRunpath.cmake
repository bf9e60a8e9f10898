# RUNPATHs of what is installed, without an empty entry in either tree.
#
# CMake builds an installed target with the build tree's RUNPATH padded with separators, to
# make room for the installed RUNPATH that it writes over it at install time. A trailing
# separator is an empty entry, and the loader reads an empty entry as the working directory:
# a libstdc++.so.6 left where the user starts a program would be loaded. So the targets are
# linked with a RUNPATH of our own choosing (the build folder, repeated until it is as long as
# the installed one) and the installed copy gets its RUNPATH written at install time.

# vorn_installed_path(<var> <destination>): the folder <destination> (relative to the prefix, or
# absolute) as install code names it, under DESTDIR and the prefix installed to.
function(vorn_installed_path var destination)
  if(IS_ABSOLUTE "${destination}")
    set(${var} "\$ENV{DESTDIR}${destination}" PARENT_SCOPE)
  else()
    set(${var} "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}" PARENT_SCOPE)
  endif()
endfunction()

# vorn_install_runpath(<target> <destination> <runpath>): the target, installed into
# <destination> (relative to the prefix, or absolute), finds its libraries through <runpath>
# ($ORIGIN-relative); in the build tree through the folder it is built in.
function(vorn_install_runpath target destination runpath)
  get_target_property(_built_in ${target} LIBRARY_OUTPUT_DIRECTORY)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    get_target_property(_built_in ${target} RUNTIME_OUTPUT_DIRECTORY)
  endif()
  # Beside the build folder's own libraries, whatever folder the target is built in.
  set(_build ${CMAKE_BINARY_DIR}/bin)
  if(_built_in AND NOT _built_in STREQUAL _build)
    set(_build "${_build}:${_built_in}")
  endif()
  set(_padded "${_build}")
  string(LENGTH "${runpath}" _need)
  string(LENGTH "${_padded}" _have)
  while(_have LESS _need)
    string(APPEND _padded ":${_build}")
    string(LENGTH "${_padded}" _have)
  endwhile()
  # Libraries from outside the system's folders (a Qt of its own, say) stay found in the build
  # tree, as CMake's own build RUNPATH would find them.
  set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${_padded}"
                                             INSTALL_RPATH_USE_LINK_PATH ON)

  vorn_installed_path(_dir ${destination})
  set(_file "${_dir}/$<TARGET_FILE_NAME:${target}>")
  string(REPLACE "$" "\\$" _runpath "${runpath}")
  install(CODE "file(RPATH_SET FILE \"${_file}\" NEW_RPATH \"${_runpath}\")" COMPONENT Runtime)
endfunction()
