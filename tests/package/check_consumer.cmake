# cmake -P check_consumer.cmake: installs BUILD_DIR into WORK_DIR/prefix,
# builds the consumer project against it and runs both of its programs.
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
foreach(internal tdf_records.h qarestextsyntax.h wcetprocess.h wcetstate.h)
  if(EXISTS ${WORK_DIR}/prefix/include/wcetview/${internal})
    message(FATAL_ERROR "internal header installed: ${internal}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build
  -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS=${CONSUMER_CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
foreach(program reads_trace reads_trace_through_module)
  run(${WORK_DIR}/build/${program} ${EXAMPLES_DIR}/uml.tcf ${EXAMPLES_DIR}/sample_defs.tdf ${EXAMPLES_DIR}/sample.tdf)
  if(NOT run_output MATCHES "^objects=[1-9][0-9]* errors=0 warnings=0\n$")
    message(FATAL_ERROR "${program} printed: ${run_output}")
  endif()
endforeach()
