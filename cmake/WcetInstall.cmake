# Where the package installs its headers and CMake files, and a helper that
# installs a folder's public headers, named one by one so that internal
# headers stay out of the package.
set(WCET_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/wcetview)
set(WCET_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/wcetview)

function(wcet_install_headers)
  install(FILES ${ARGN} DESTINATION ${WCET_INSTALL_INCLUDEDIR})
endfunction()
