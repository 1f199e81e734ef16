# The host framework that the plug-in and the host check build against: our
# stand-in (host/), or a host's own, given as one folder VORN_HOST_SDK:
#   include/host/<header>  the framework's headers, as the plug-in includes
#                          them, and its binding header vorn_binding.h
#   lib/*.lib              its import libraries, every one linked
# Our stand-in's headers sit in host/include/, which only targets that link
# the stand-in see, so in an SDK build a header the folder lacks is never
# taken from ours. See docs/deployment.md. The suites also need our
# stand-in's seams, so they pass only with an SDK made from it.
set(VORN_HOST_SDK "" CACHE PATH
    "Folder of the host framework: include/ (its headers) and lib/ (its import libraries)")

# out: every "host/..." header that a source under the folders includes,
# read from the sources themselves, so the list cannot fall behind them.
function(vorn_host_headers_included out)
  set(headers "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE sources ${folder}/*.h ${folder}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"host/[^\"]+\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE ".*\"(host/[^\"]+)\".*" "\\1" header "${line}")
        list(APPEND headers ${header})
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  list(SORT headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Stops configuration, naming every header that the plug-in and the host
# check need and the folder lacks, and a folder with no import library.
function(vorn_check_host_sdk sdk)
  vorn_host_headers_included(needed ${PROJECT_SOURCE_DIR}/hardware_vorn
                             ${PROJECT_SOURCE_DIR}/tools/host_check)
  set(missing "")
  foreach(header IN LISTS needed)
    if(NOT EXISTS ${sdk}/include/${header})
      list(APPEND missing include/${header})
    endif()
  endforeach()
  file(GLOB libraries ${sdk}/lib/*.lib)
  if(NOT libraries)
    list(APPEND missing "lib/*.lib (the framework's import library)")
  endif()
  if(missing)
    list(JOIN missing "\n  " listed)
    message(FATAL_ERROR "VORN_HOST_SDK=${sdk} lacks what the plug-in needs:\n  ${listed}\n"
                        "See docs/deployment.md, \"Building against the host's own framework\".")
  endif()
  set(VORN_HOST_SDK_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()

if(VORN_HOST_SDK)
  vorn_check_host_sdk(${VORN_HOST_SDK})
  add_library(vorn_host_framework INTERFACE)
  target_include_directories(vorn_host_framework BEFORE INTERFACE ${VORN_HOST_SDK}/include)
  target_link_libraries(vorn_host_framework INTERFACE ${VORN_HOST_SDK_LIBRARIES} vorn_platform)
  set(VORN_HOST_TARGET vorn_host_framework)
  set(VORN_HOST_INCLUDE_DIR ${VORN_HOST_SDK}/include)
else()
  set(VORN_HOST_TARGET vorn_host)
  set(VORN_HOST_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/host/include)
endif()
# VORN_HOST_INCLUDE_DIR: where "host/..." is found, for a check that runs
# the compiler itself.
