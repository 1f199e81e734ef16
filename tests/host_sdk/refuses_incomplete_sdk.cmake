# Configuration stops on an SDK folder that lacks a header the plug-in
# includes, or its import library, and names each thing it lacks.
# -DSOURCE_DIR=<dir> -DWORK_DIR=<dir>
# -DLACKING=<what the folder lacks, "|" between several: a header such as
#  host/services.h, or lib for the import library>
cmake_policy(SET CMP0057 NEW)  # IN_LIST
set(sdk ${WORK_DIR}/sdk)
file(REMOVE_RECURSE ${WORK_DIR})
file(GLOB headers ${SOURCE_DIR}/host/include/host/*.h)
file(COPY ${headers} DESTINATION ${sdk}/include/host)
string(REPLACE "|" ";" lacking "${LACKING}")
set(named_as "")
foreach(item IN LISTS lacking)
  if(item STREQUAL "lib")
    list(APPEND named_as "lib/*.lib")
  else()
    file(REMOVE ${sdk}/include/${item})
    list(APPEND named_as include/${item})
  endif()
endforeach()
if(NOT "lib" IN_LIST lacking)
  file(WRITE ${sdk}/lib/framework.lib "")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
                        -DVORN_HOST_SDK=${sdk} -DVORN_BUILD_TESTS=OFF
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "configuration went on without ${LACKING}")
endif()
foreach(name IN LISTS named_as)
  string(FIND "${err}" "${name}" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "configuration stopped without naming ${name}:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
