# Lays a host framework out as a host's SDK folder (include/host/ with its
# headers and binding header, lib/ with its import library), builds the
# project against it with VORN_HOST_SDK in a build folder of its own, and
# then either runs the suites there (MODE suites: our stand-in, whose seams
# the suites need) or runs the host check there (MODE host-check: any
# framework; only the plug-in, the simulated reader and the check are built).
# -DSOURCE_DIR=<dir> -DWORK_DIR=<dir> -DHEADERS=<folder of the framework's headers>
# -DIMPORT_LIBRARY=<.lib> -DFRAMEWORK=<the framework's DLL> -DMODE=suites|host-check
# -DTOOLCHAIN=<file> -DBUILD_TYPE=<type> -DGENERATOR=<generator> -DEMULATOR=<wine>
set(sdk ${WORK_DIR}/sdk)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${sdk})
file(GLOB headers ${HEADERS}/*.h)
# The binding template is for people; a host's SDK holds its own binding.
list(FILTER headers EXCLUDE REGEX "_template\\.h$")
file(COPY ${headers} DESTINATION ${sdk}/include/host)
file(COPY ${IMPORT_LIBRARY} DESTINATION ${sdk}/lib)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

set(tests ON)
if(MODE STREQUAL "host-check")
  set(tests OFF)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
    -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DVORN_HOST_SDK=${sdk}
    -DVORN_BUILD_TESTS=${tests})
if(MODE STREQUAL "suites")
  run(${CMAKE_COMMAND} --build ${build})
  run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure)
else()
  run(${CMAKE_COMMAND} --build ${build} --target vorn_host_check)
  # The host's framework DLL beside the check, as in a host's folder.
  file(COPY ${FRAMEWORK} DESTINATION ${build}/bin)
  run(${EMULATOR} ${build}/bin/vorn-host-check.exe --lang en ${build}/bin/hardware_VORN.dll
      ${build}/bin/simulated/ThirdInOne.dll)
endif()
