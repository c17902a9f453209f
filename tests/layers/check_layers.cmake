# Checks every #include of the sources against the layers the build declares.
#   cmake -DSOURCE_DIR=src -DLAYERS=build/layers.txt -P check_layers.cmake
# LAYERS has one line a folder of SOURCE_DIR ("." for its top): the folder,
# then every folder its code may include from. A file may include its own
# folder's headers and those of the folders below it that it links; outside
# platform/ only the C++ standard library's headers (no ".h", no "/") are
# allowed in angle brackets, as host and third-party headers are the
# platform's. Every offence is listed, and the check fails.
#
# A LAYERS line whose folder starts with "../" names a folder beside
# SOURCE_DIR (tests, benchmarks, tools): its files may include its own
# headers without a folder, any host or library header, and of SOURCE_DIR's
# folders those listed. OUTSIDE names the folders beside SOURCE_DIR whose
# every source (below IGNORE's folders apart) must stand in such a folder.

cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE_DIR LAYERS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_layers.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
file(STRINGS ${LAYERS} layer_lines)
set(folders "")
foreach(line ${layer_lines})
  string(REPLACE " " ";" items "${line}")
  list(POP_FRONT items folder)
  list(APPEND folders ${folder})
  set(allowed_${folder} ${items})
endforeach()

set(offences "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "No sources under ${SOURCE_DIR}")
endif()
foreach(root ${OUTSIDE})
  file(GLOB_RECURSE outside_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/../${root}/*.cpp ${SOURCE_DIR}/../${root}/*.h)
  foreach(ignored ${IGNORE})
    list(FILTER outside_files EXCLUDE REGEX "^\\.\\./${ignored}/")
  endforeach()
  list(SORT outside_files)
  list(APPEND files ${outside_files})
endforeach()
foreach(file ${files})
  get_filename_component(folder ${file} DIRECTORY)
  if(folder STREQUAL "")
    set(folder .)
  endif()
  string(FIND "${folder}" "../" outside_at)
  if(NOT folder IN_LIST folders)
    if(outside_at EQUAL 0)
      list(APPEND offences "${file}: its folder is not said to link any layer (declare it with varmolt_outside_includes)")
    else()
      list(APPEND offences "${file}: its folder ${folder} is no layer (declare it with varmolt_layer)")
    endif()
    continue()
  endif()
  string(FIND "${folder}/" "platform/" platform_at)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(include ${includes})
    if(include MATCHES "\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      get_filename_component(header_folder ${header} DIRECTORY)
      if(header_folder STREQUAL "" AND outside_at EQUAL 0)
        continue()
      elseif(header_folder STREQUAL "")
        list(APPEND offences "${file}: includes \"${header}\" without its folder")
      elseif(NOT header_folder IN_LIST allowed_${folder})
        list(APPEND offences "${file}: includes \"${header}\", from ${header_folder}, which ${folder} does not link (a higher layer or a sideways one)")
      endif()
    elseif(include MATCHES "<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT platform_at EQUAL 0 AND NOT outside_at EQUAL 0 AND header MATCHES "[./]")
        list(APPEND offences "${file}: includes <${header}>, a host or library header (only platform/ may)")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH files file_count)
if(offences)
  list(JOIN offences "\n  " listed)
  message(FATAL_ERROR "Includes across the layers:\n  ${listed}")
endif()
message(STATUS "${file_count} files keep to their layers")
