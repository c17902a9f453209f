# The web build (emcmake, preset "web", scripts/web.sh): the same program as
# WebAssembly, for the page and for node. The host's libraries are not
# there; what stands in for them lives in src/platform/web. The console
# fonts and the start files come from the native build of the same tree
# (VARMOLT_NATIVE_BUILD), whose tools make them.

set(VARMOLT_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH "The native build that made the fonts and start files")
set(VARMOLT_FONT_SOURCE ${VARMOLT_NATIVE_BUILD}/generated/fonts.cpp)
if(NOT EXISTS ${VARMOLT_FONT_SOURCE} OR NOT EXISTS ${VARMOLT_NATIVE_BUILD}/start/WUXBMODU.INI)
  message(FATAL_ERROR "The web build takes its fonts and start files from a native build: "
    "build it first (scripts/web.sh does), or set VARMOLT_NATIVE_BUILD")
endif()

# The run's ends are exceptions; one thread, so that a page needs no special
# headers from its server.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What the web build leaves out of each folder: the host's libraries and
# devices (src/platform/web has the browser's).
set(WEB_EXCLUDE_platform_screen png_file.cpp)
set(WEB_EXCLUDE_platform_host memory.cpp)
set(WEB_EXCLUDE_platform_card serial_line.cpp)
set(WEB_EXCLUDE_platform_lpt device_lpt.cpp queue_lpt.cpp pdf_lpt.cpp default_queue.cpp)
# The page's window and node's lack of one: each program has its own.
set(WEB_EXCLUDE_platform_web page_backend.cpp page_text.cpp page_serial.cpp node_window.cpp serial_line.cpp)
# The web builds' serial lines have no descriptor, so the desktop line's fields stay unused.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/web/serial_line.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/web/page_serial.cpp PROPERTIES
  COMPILE_OPTIONS -Wno-unused-private-field)

set(WEB_PAGE_SOURCES ${PROJECT_SOURCE_DIR}/web)

# Both programs are the one main: `varmolt` for the page (its wait gives the
# page back to the browser, with Asyncify), `varmolt-node` for the command
# line, on the host's files.
function(varmolt_web_targets)
  set(common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sSTACK_OVERFLOW_CHECK=0)
  target_link_options(varmolt PRIVATE ${common} -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[callMain,FS,HEAPU8,HEAP32,stringToUTF8,UTF8ToString]" -sEXPORTED_FUNCTIONS=[_main,_umask,_malloc,_free,_page_cp437_to_utf8]
    --js-library ${PROJECT_SOURCE_DIR}/src/platform/web/page_files.js)
  target_sources(varmolt PRIVATE src/platform/web/page_backend.cpp src/platform/web/page_text.cpp
    src/platform/web/page_serial.cpp)
  set_target_properties(varmolt PROPERTIES OUTPUT_NAME varmolt SUFFIX .js)

  add_executable(varmolt_node src/main.cpp src/platform/web/node_window.cpp src/platform/web/serial_line.cpp)
  get_target_property(libs varmolt LINK_LIBRARIES)
  target_link_libraries(varmolt_node PRIVATE ${libs})
  target_compile_definitions(varmolt_node PRIVATE VARMOLT_VERSION="${PROJECT_VERSION}")
  target_link_options(varmolt_node PRIVATE ${common} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    -sEXPORTED_FUNCTIONS=[_main,_umask]
    --pre-js ${PROJECT_SOURCE_DIR}/src/platform/web/node_pre.js)
  set_target_properties(varmolt_node PROPERTIES OUTPUT_NAME varmolt-node SUFFIX .js)
  # The launcher takes the native program's options; host paths are the
  # current folder's.
  file(WRITE ${PROJECT_BINARY_DIR}/varmolt-node
    "#!/bin/sh\n# The program as WebAssembly under node, with the native program's options.\n"
    "exec node --no-experimental-fetch \"$(dirname \"$0\")/varmolt-node.js\" \"$@\"\n")
  file(CHMOD ${PROJECT_BINARY_DIR}/varmolt-node PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  # The page's files and the start files beside them.
  set(page_files ${PROJECT_BINARY_DIR}/sw.js)
  configure_file(${WEB_PAGE_SOURCES}/sw.js ${PROJECT_BINARY_DIR}/sw.js @ONLY)
  foreach(name index.html page.js page.css)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_SOURCES}/${name} ${PROJECT_BINARY_DIR}/${name}
      DEPENDS ${WEB_PAGE_SOURCES}/${name})
    list(APPEND page_files ${PROJECT_BINARY_DIR}/${name})
  endforeach()
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/start/files.txt
    COMMAND ${CMAKE_COMMAND} -DFROM=${VARMOLT_NATIVE_BUILD}/start -DTO=${PROJECT_BINARY_DIR}/start
      -P ${PROJECT_SOURCE_DIR}/cmake/web_start.cmake
    DEPENDS ${VARMOLT_NATIVE_BUILD}/start/WUXBMODU.INI ${PROJECT_SOURCE_DIR}/cmake/web_start.cmake)
  # The single file, everything inside, for a page opened without a server.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/varmolt.html
    COMMAND node ${WEB_PAGE_SOURCES}/single_file.js ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/varmolt.html
    DEPENDS ${page_files} ${PROJECT_BINARY_DIR}/start/files.txt varmolt ${WEB_PAGE_SOURCES}/single_file.js)
  add_custom_target(varmolt_page ALL DEPENDS ${page_files} ${PROJECT_BINARY_DIR}/start/files.txt
    ${PROJECT_BINARY_DIR}/varmolt.html varmolt)
endfunction()
