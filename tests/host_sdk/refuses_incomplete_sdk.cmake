# Configuration stops on an SDK folder that lacks a header the plug-in
# includes, and names that header.
# -DSOURCE_DIR=<dir> -DWORK_DIR=<dir> -DLACKING=<header, e.g. host/services.h>
set(sdk ${WORK_DIR}/sdk)
file(REMOVE_RECURSE ${WORK_DIR})
file(GLOB headers ${SOURCE_DIR}/host/include/host/*.h)
file(COPY ${headers} DESTINATION ${sdk}/include/host)
file(REMOVE ${sdk}/include/${LACKING})
file(WRITE ${sdk}/lib/framework.lib "")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build
                        -DVORN_HOST_SDK=${sdk} -DVORN_BUILD_TESTS=OFF
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "configuration went on without ${LACKING}")
endif()
string(FIND "${err}" "include/${LACKING}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "configuration stopped without naming include/${LACKING}:\n${err}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
