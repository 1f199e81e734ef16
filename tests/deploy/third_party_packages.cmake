# Every header of a third-party library that the build found comes from a
# Debian package that scripts/install-deps.sh lists, so a fresh machine gets
# it: a library changed in cmake/ but not in that list fails here.
#
# cmake -DHEADERS=<file;...> -DINSTALL_DEPS=<install-deps.sh> -DDPKG_QUERY=<dpkg-query>
#       -P third_party_packages.cmake
cmake_minimum_required(VERSION 3.20)

file(STRINGS ${INSTALL_DEPS} lists REGEX "^ *\\[[a-z0-9-]+\\]=\"")
set(listed "")
foreach(line IN LISTS lists)
  string(REGEX REPLACE "^ *\\[[a-z0-9-]+\\]=\"([^\"]*)\".*" "\\1" packages "${line}")
  string(REPLACE " " ";" packages "${packages}")
  list(APPEND listed ${packages})
endforeach()

set(failures "")
foreach(header IN LISTS HEADERS)
  get_filename_component(real ${header} REALPATH)
  execute_process(COMMAND ${DPKG_QUERY} -S ${real} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
                  ERROR_QUIET)
  if(failed)
    string(APPEND failures "\n  ${header}: from no Debian package")
    continue()
  endif()
  # "libgtest-dev:amd64: /usr/include/gtest/gtest.h": the package, no architecture.
  string(REGEX REPLACE "^([^:,]+).*" "\\1" package "${owner}")
  if(NOT package IN_LIST listed)
    string(APPEND failures "\n  ${header}: package ${package} is not in ${INSTALL_DEPS}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "third-party headers the build uses:${failures}")
endif()
message(STATUS "every third-party header comes from a listed package")
