# cmake -P check_consumer.cmake: installs BUILD_DIR into WORK_DIR/prefix,
# builds the consumer project against it and runs both of its programs.
file(REMOVE_RECURSE ${WORK_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
foreach(internal tdf_records.h qarestextsyntax.h wcetprocess.h wcetstate.h)
  if(EXISTS ${WORK_DIR}/prefix/include/wcetview/${internal})
    message(FATAL_ERROR "internal header installed: ${internal}")
  endif()
endforeach()
check_cmake_consumer(${WORK_DIR}/prefix ${WORK_DIR}/build)
