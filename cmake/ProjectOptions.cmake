# Compiler settings shared by every target of the project.

add_library(vorn_options INTERFACE)
target_include_directories(vorn_options INTERFACE ${PROJECT_SOURCE_DIR}
                                                     ${PROJECT_BINARY_DIR}/generated)
# vorn_version.h: the one project version, for the programs and resources.
configure_file(${PROJECT_SOURCE_DIR}/cmake/vorn_version.h.in
               ${PROJECT_BINARY_DIR}/generated/vorn_version.h @ONLY)
target_compile_options(vorn_options INTERFACE -Wall -Wextra -Wpedantic)

# Texts built into the plug-in and the host are code page 936 at run time;
# the sources stay UTF-8.
add_library(vorn_cp936 INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # clang knows no GBK execution charset, so its texts are UTF-8. Only the
  # fuzz build uses clang: it compiles the plug-in's objects, and no fuzzed
  # code looks at the few Chinese literals. The module itself refuses such a
  # build (hardware_vorn/code_page_guard.cpp).
  target_compile_options(vorn_cp936 INTERFACE -finput-charset=UTF-8)
else()
  target_compile_options(vorn_cp936 INTERFACE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()

if(VORN_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Every library the fuzz targets reach is instrumented as well, so the
  # fuzzer sees their coverage and ASan and UBSan watch their reads.
  set(VORN_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
  target_compile_options(vorn_options INTERFACE -fsanitize=fuzzer-no-link ${VORN_FUZZ_SANITIZERS})
  target_link_options(vorn_options INTERFACE ${VORN_FUZZ_SANITIZERS})
endif()

if(VORN_SANITIZE)
  set(VORN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
  target_compile_options(vorn_options INTERFACE ${VORN_SANITIZER_FLAGS})
  target_link_options(vorn_options INTERFACE ${VORN_SANITIZER_FLAGS})
endif()

if(VORN_TSAN)
  set(VORN_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(vorn_options INTERFACE ${VORN_TSAN_FLAGS})
  target_link_options(vorn_options INTERFACE ${VORN_TSAN_FLAGS})
endif()

if(WIN32)
  # One shared C++ runtime for every module; stdcall entries exported under
  # their plain names.
  target_link_options(vorn_options INTERFACE -Wl,--kill-at)
  target_compile_definitions(vorn_options INTERFACE _WIN32_WINNT=0x0601)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ marks some symbols unique, which pins a library in memory after
  # dlclose; the plug-in and the readers must really unload. clang marks
  # none unique.
  add_library(vorn_unloadable INTERFACE)
  target_compile_options(vorn_unloadable INTERFACE -fno-gnu-unique)
endif()
if(NOT TARGET vorn_unloadable)
  add_library(vorn_unloadable INTERFACE)
endif()

# A library loaded at run time by its file name: no "lib" prefix.
function(vorn_runtime_module target)
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
