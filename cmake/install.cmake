# Installing the tutorial for Linux users, and its Debian package.
#
# Both programs go side by side into bin/ (each starts the other from its own
# directory). Beside them: two desktop entries (window and terminal), the icon,
# the AppStream metadata and the man page, all under the one application id, and
# the copyright (machine-readable, with the terms of the compiled-in screen font)
# and changelog in the package's doc folder. Nothing else is needed at run time.

include(GNUInstallDirs)

set(VESK_APP_ID org.vesk.Tutorial)
# The date of the release that the project's version names (metadata and man page).
set(VESK_RELEASE_DATE 2026-12-23)
set(VESK_PACKAGE_CONTACT "VESK tutorial developers <tutorial@vesk.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

# --version prints the project's version.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/host/command_line.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VESK_VERSION="${PROJECT_VERSION}")

# ---- files made at build time: the icon, the metadata and man page with the version ----
set(data_out ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${data_out})

add_executable(make_icon tools/make_icon.cpp)
target_link_libraries(make_icon PRIVATE vesk_png)
set_target_properties(make_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(icon_png ${data_out}/${VESK_APP_ID}.png)
add_custom_command(OUTPUT ${icon_png} COMMAND make_icon ${icon_png} DEPENDS make_icon
                   COMMENT "Drawing the 128x128 icon")

configure_file(data/${VESK_APP_ID}.metainfo.xml.in ${data_out}/${VESK_APP_ID}.metainfo.xml @ONLY)
configure_file(data/vesktut.1.in ${data_out}/vesktut.1 @ONLY)

# The changelog's latest entry is the release being built.
file(STRINGS data/changelog changelog_top LIMIT_COUNT 1)
string(REGEX MATCH "^vesk-tutorial \\(([^)]*)\\)" changelog_match "${changelog_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "data/changelog begins with '${changelog_top}', not with the version ${PROJECT_VERSION}")
endif()

# Compressed as Debian wants them: best compression, no name or time stamp inside.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(vesk_gzip in out)
  add_custom_command(OUTPUT ${out} COMMAND ${GZIP_PROGRAM} -9 -n -c ${in} > ${out} DEPENDS ${in}
                     COMMENT "Compressing ${out}")
endfunction()
vesk_gzip(${data_out}/vesktut.1 ${data_out}/vesktut.1.gz)
vesk_gzip(${CMAKE_SOURCE_DIR}/data/changelog ${data_out}/changelog.gz)
# vesksup has the same page.
file(CREATE_LINK vesktut.1.gz ${data_out}/vesksup.1.gz SYMBOLIC)

# Building either program makes these too, so `cmake --install` works after a build
# of just the programs (as run.sh does).
add_custom_target(install_data ALL DEPENDS ${icon_png} ${data_out}/vesktut.1.gz ${data_out}/changelog.gz)
add_dependencies(vesktut install_data)
add_dependencies(vesksup install_data)

# ---- install ----
install(TARGETS vesktut vesksup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window host, which the programs load from this place relative to bin/.
install(TARGETS vesk_window LIBRARY DESTINATION ${VESK_MODULE_INSTALL_DIR})
# A stripped install (cpack strips) drops the compilers' notes too, as Debian's own
# packaging tools do.
set(installed_binaries ${CMAKE_INSTALL_BINDIR}/vesktut ${CMAKE_INSTALL_BINDIR}/vesksup
                       ${VESK_MODULE_INSTALL_DIR}/window-host.so)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file ${installed_binaries})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES data/${VESK_APP_ID}.desktop data/${VESK_APP_ID}.Terminal.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES ${data_out}/${VESK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data_out}/vesktut.1.gz ${data_out}/vesksup.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/copyright ${data_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vesk-tutorial)
# The tags that lintian's --pedantic checks raise for a reason (see the README), where
# lintian reads them: only under /usr, the Debian package's prefix.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/lintian/overrides\" TYPE FILE
         RENAME vesk-tutorial FILES \"${CMAKE_SOURCE_DIR}/data/lintian-overrides\")
  endif()")

# ---- the Debian package: cpack -G DEB in the build folder ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk-tutorial)
set(CPACK_PACKAGE_VENDOR "VESK tutorial developers")
set(CPACK_PACKAGE_CONTACT "${VESK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "computer-based training for the VESK weather observing system")
set(CPACK_PACKAGE_DESCRIPTION
    "A tutorial for observers who operate VESK, an automated surface weather
observing system: its sensors and data collection, the operator terminal and
its one-minute screen, special reports and editing, manual mode, archives and
the phone feature. It runs in a window (SDL2) or in an 80x25 terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Runtime dependencies (libsdl2-2.0-0, libtinfo6, libc6, libstdc++6, libgcc-s1) from the programs' linked libraries;
# the terminal types come from ncurses-base, which every Debian system has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
