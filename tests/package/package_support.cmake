# Helpers of the package checks (scripts run with cmake -P).

# run(COMMAND...): runs the command, failing the check with its output when
# it fails; its standard output is left in `run_output`.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# check_reads_examples(PROGRAM...): runs a consumer program on the bundled
# examples; it must read them all without a diagnostic.
function(check_reads_examples)
  run(${ARGN} ${EXAMPLES_DIR}/uml.tcf ${EXAMPLES_DIR}/sample_defs.tdf ${EXAMPLES_DIR}/sample.tdf)
  if(NOT run_output MATCHES "^objects=[1-9][0-9]* errors=0 warnings=0\n$")
    message(FATAL_ERROR "${ARGN} printed: ${run_output}")
  endif()
endfunction()

# check_cmake_consumer(PREFIX BUILD): builds the consumer project in BUILD
# against the package installed under PREFIX, with find_package(wcetview
# 1.0), and runs both of its programs.
function(check_cmake_consumer prefix build)
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS=${CONSUMER_CXX_FLAGS}")
  run(${CMAKE_COMMAND} --build ${build})
  foreach(program reads_trace reads_trace_through_module)
    check_reads_examples(${build}/${program})
  endforeach()
endfunction()
