# Lays our host framework stand-in out as a host's SDK folder (include/host/
# with its headers, lib/ with its import library), builds the project
# against it with VORN_HOST_SDK in a build folder of its own, and runs the
# suites there.
# -DSOURCE_DIR=<dir> -DWORK_DIR=<dir> -DIMPORT_LIBRARY=<host_framework.lib>
# -DTOOLCHAIN=<file> -DBUILD_TYPE=<type> -DGENERATOR=<generator>
set(sdk ${WORK_DIR}/sdk)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${sdk})
file(GLOB headers ${SOURCE_DIR}/host/include/host/*.h)
file(COPY ${headers} DESTINATION ${sdk}/include/host)
file(COPY ${IMPORT_LIBRARY} DESTINATION ${sdk}/lib)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DVORN_HOST_SDK=${sdk})
run(${CMAKE_COMMAND} --build ${build})
run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure)
