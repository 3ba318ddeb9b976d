# The pkg-config file, and the Debian package that `cpack -G DEB` makes in
# the build folder: everything the project installs, under /usr.

file(RELATIVE_PATH WCET_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/wcetview.pc.in ${PROJECT_BINARY_DIR}/wcetview.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/wcetview.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wcetview)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "worst-case-times viewer plug-in, trace library and the tdf command")
set(CPACK_PACKAGE_DESCRIPTION "The studio's worst-case-times viewer plug-in, which also carries the trace \
library: reading line-oriented trace files into an object model, trace configurations and a trace writer. \
With the library's headers, CMake and pkg-config files, the tdf command to check, summarise, dump, rewrite \
and draw traces, its manual page, bash completion and translations.")
set(CPACK_PACKAGE_CONTACT "wcetview maintainers <maintainers@users.noreply.c-seed-f85e9e79.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Without the debugging information, which is most of the build.
set(CPACK_STRIP_FILES ON)
# The Qt runtime packages and the rest, from what the binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/host)
include(CPack)
