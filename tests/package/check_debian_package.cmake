# cmake -P check_debian_package.cmake: makes the Debian package of BUILD_DIR
# with CPack, checks what it holds and depends on, unpacks it into a bare
# folder with dpkg -x and uses it from there as a host would: a CMake
# consumer, a pkg-config consumer, and the packaged tdf finding a
# translation in the packaged translations folder.
file(REMOVE_RECURSE ${WORK_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)

run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/package)
file(GLOB deb ${WORK_DIR}/package/wcetview_*.deb)
list(LENGTH deb debs)
if(NOT debs EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${deb}")
endif()

run(dpkg-deb -c ${deb})
set(listing "${run_output}")
set(expected bin/tdf ${LIBDIR}/libwcetview.so ${LIBDIR}/libqahost.so ${LIBDIR}/libwcettrace.a
  include/wcetview/tdf.h include/wcetview/tdfwrt.h include/wcetview/tcfloader.h include/wcetview/error.h
  ${LIBDIR}/cmake/wcetview/wcetviewConfig.cmake ${LIBDIR}/cmake/wcetview/wcetviewConfigVersion.cmake
  ${LIBDIR}/pkgconfig/wcetview.pc share/man/man1/tdf.1 share/bash-completion/completions/tdf
  share/wcetview/translations/)
file(GLOB languages ${SOURCE_DIR}/translations/wcetview_*.ts)
foreach(ts ${languages})
  get_filename_component(name ${ts} NAME_WE)
  list(APPEND expected share/wcetview/translations/${name}.qm)
endforeach()
foreach(path ${expected})
  string(FIND "${listing}" " ./usr/${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not in the package: /usr/${path}\n${listing}")
  endif()
endforeach()

run(dpkg-deb -f ${deb} Depends)
foreach(runtime libqt5core5a libqt5gui5 libqt5widgets5)
  if(NOT run_output MATCHES "(^|, )${runtime} ")
    message(FATAL_ERROR "the package does not depend on ${runtime}: ${run_output}")
  endif()
endforeach()

set(root ${WORK_DIR}/root)
run(dpkg -x ${deb} ${root})
check_cmake_consumer(${root}/usr ${WORK_DIR}/cmake-consumer)

run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${root}/usr/${LIBDIR}/pkgconfig --unset=PKG_CONFIG_LIBDIR
  pkg-config --cflags --libs wcetview)
separate_arguments(flags UNIX_COMMAND "${run_output}")
separate_arguments(consumer_flags UNIX_COMMAND "${CONSUMER_CXX_FLAGS}")
run(${CXX} -std=c++17 ${consumer_flags} ${CONSUMER_DIR}/reads_trace.cpp ${flags} -o ${WORK_DIR}/pkg-config-consumer)
check_reads_examples(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${root}/usr/${LIBDIR} ${WORK_DIR}/pkg-config-consumer)

# A made-up language's translation where the package keeps its translations:
# the packaged tdf and the packaged plug-in find it from where they are.
set(translations ${root}/usr/share/wcetview/translations)
file(WRITE ${WORK_DIR}/wcetview_xx.ts [[<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="xx">
<context><name>Load TDF</name><message><source>Can't open file "%1"</source>
<translation>Ne malfermeblas: %1</translation></message></context>
<context><name>QAStWCETPlugin</name><message><source>The Max Time Viewer</source>
<comment>Max Time Plugin Description</comment><translation>La Vidilo</translation></message></context>
</TS>
]])
run(${LRELEASE} -silent ${WORK_DIR}/wcetview_xx.ts -qm ${translations}/wcetview_xx.qm)
set(language ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES --unset=LANGUAGE
  --unset=WCETVIEW_TRANSLATIONS LANG=xx_YY)
execute_process(COMMAND ${language} ${root}/usr/bin/tdf check /nonexistent.tdf
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err STREQUAL "error:Ne malfermeblas: /nonexistent.tdf\n")
  message(FATAL_ERROR "the packaged tdf (${status}) printed: ${out}\n${err}")
endif()
run(${language} ${WORK_DIR}/cmake-consumer/describes_plugin)
if(NOT run_output STREQUAL "La Vidilo\n")
  message(FATAL_ERROR "the packaged plug-in describes itself as: ${run_output}")
endif()
