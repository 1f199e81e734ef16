# GoogleTest: Debian's package natively; built from its sources when cross
# compiling for Windows, and for MSVC when no installed GoogleTest is found
# (set VORN_GTEST_SOURCE to a googletest source tree).
if(MSVC)
  find_package(GTest QUIET)
endif()
if(CMAKE_CROSSCOMPILING OR (MSVC AND NOT GTest_FOUND))
  set(VORN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${VORN_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources at VORN_GTEST_SOURCE=${VORN_GTEST_SOURCE}: "
                        "set it to a googletest source tree, or configure with "
                        "-DVORN_BUILD_TESTS=OFF")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # MSVC-like builds: Windows threads (the msvc-abi build's compile-only
  # checks would otherwise find a pthreads that does not link).
  if(MSVC)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  else()
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  endif()
  # MSVC: the shared runtime (/MD), as every module of the project.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${VORN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
elseif(NOT MSVC)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
