# What `cmake --install` puts where (the GNU layout under any prefix) and the
# Debian package CPack makes of it. The program finds its start files as
# ../share/varmolt beside its bin/, so the install can be moved.
include(GNUInstallDirs)

install(TARGETS varmolt varmolt-timeline varmolt-grade RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF printout's module, the package's own (not a library for others).
install(TARGETS varmolt-pdf LIBRARY DESTINATION ${VARMOLT_MODULE_INSTALL_DIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# A stripped install (the package's) also loses the compilers' notes in
# .comment, as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${CMAKE_INSTALL_BINDIR}/varmolt ${CMAKE_INSTALL_BINDIR}/varmolt-timeline
                    ${CMAKE_INSTALL_BINDIR}/varmolt-grade ${VARMOLT_MODULE_INSTALL_DIR}/varmolt-pdf.so)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
    endforeach()
  endif()
")
install(DIRECTORY ${PROJECT_BINARY_DIR}/start/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varmolt)
# The page's files (scripts/web.sh builds them; scripts/package.sh does so
# first), for a school to copy to its web server: the served page, the single
# file and the start files.
set(WEB_PAGE_FILES)
foreach(name index.html page.js page.css sw.js varmolt.js varmolt.wasm varmolt.html)
  list(APPEND WEB_PAGE_FILES ${VARMOLT_WEB_BUILD}/${name})
endforeach()
install(FILES ${WEB_PAGE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/varmolt/web OPTIONAL)
install(DIRECTORY ${VARMOLT_WEB_BUILD}/start DESTINATION ${CMAKE_INSTALL_DATADIR}/varmolt/web OPTIONAL)

set(DATA ${PROJECT_SOURCE_DIR}/data)
# The served page's files are no documentation, whatever lintian takes them for.
install(FILES ${DATA}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME varmolt)
# Without a web build (a package made from the build folder alone) neither
# the page's empty folder nor the override for its files goes in.
install(CODE "
  set(share \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  file(GLOB page \"\${share}/varmolt/web/*\")
  if(NOT page)
    file(REMOVE_RECURSE \"\${share}/varmolt/web\" \"\${share}/lintian\")
  endif()
")
set(GENERATED ${PROJECT_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${GENERATED})

# The manual pages, with the version, compressed as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(MAN_PAGES)
foreach(page varmolt varmolt-timeline varmolt-grade)
  configure_file(${DATA}/${page}.1 ${GENERATED}/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${GENERATED}/${page}.1.gz
    COMMAND ${GZIP} -9 -n -c ${GENERATED}/${page}.1 > ${GENERATED}/${page}.1.gz
    DEPENDS ${GENERATED}/${page}.1
    VERBATIM)
  list(APPEND MAN_PAGES ${GENERATED}/${page}.1.gz)
endforeach()

# The icon's PNG sizes are rendered from its drawing.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ICON_SIZES 16 22 24 32 48 64 128 256)
set(ICON_FILES)
foreach(size ${ICON_SIZES})
  set(png ${GENERATED}/icons/${size}/varmolt.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GENERATED}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${DATA}/icons/varmolt.svg
    DEPENDS ${DATA}/icons/varmolt.svg
    VERBATIM)
  list(APPEND ICON_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(
  OUTPUT ${GENERATED}/changelog.gz
  COMMAND ${GZIP} -9 -n -c ${DATA}/changelog > ${GENERATED}/changelog.gz
  DEPENDS ${DATA}/changelog
  VERBATIM)
add_custom_target(varmolt_data ALL DEPENDS ${MAN_PAGES} ${GENERATED}/changelog.gz ${ICON_FILES})

install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DATA}/icons/varmolt.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${DATA}/varmolt.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Numbered before 73-seat-late.rules, which acts on the uaccess tag.
install(FILES ${DATA}/60-varmolt-boards.rules DESTINATION lib/udev/rules.d)
install(FILES ${DATA}/varmolt.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME varmolt)
install(FILES ${DATA}/varmolt-grade.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME varmolt-grade)
install(FILES ${DATA}/copyright ${GENERATED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The school's defaults, every line a comment: in /etc for the package (its
# prefix /usr), in PREFIX/etc under any other prefix, as the GNU layout puts
# a system's configuration.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(varmolt_etc /etc/varmolt)
  else()
    set(varmolt_etc \"\${CMAKE_INSTALL_PREFIX}/etc/varmolt\")
  endif()
  file(INSTALL \"${DATA}/varmolt.conf\" DESTINATION \"\${varmolt_etc}\")
")

# The Debian package: scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varmolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The project's own maintainer address and home page.
set(CPACK_PACKAGE_CONTACT "The VARMOLT developers <varmolt@example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varmolt.example.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom control program for an interface card and a robot arm")
# The long description, under the summary.
file(READ ${DATA}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time libraries the binaries need, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing from the menu hands a printout to the system's print queue with lp.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package installs with DESTDIR under the prefix /usr, so that the file
# for /etc lands there; dpkg keeps an administrator's changes to it.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
configure_file(${DATA}/conffiles ${GENERATED}/conffiles COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${GENERATED}/conffiles)
include(CPack)
