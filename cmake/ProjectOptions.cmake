# Compiler settings shared by every target of the project, per compiler:
# GCC (native and MinGW-w64), clang (the fuzz build), MSVC (Visual Studio,
# Win32) and clang-cl (the msvc-abi build, which CMake counts as MSVC). No
# GCC-only flag reaches cl or clang-cl, and no cl flag reaches GCC.

if(VORN_MSVC_ABI)
  # The msvc-abi toolchain's runtime: import libraries and static part.
  include(${VORN_MSVC_ABI_DIR}/runtime.cmake)
endif()

add_library(vorn_options INTERFACE)
target_include_directories(vorn_options INTERFACE ${PROJECT_SOURCE_DIR}
                                                     ${PROJECT_BINARY_DIR}/generated)
# vorn_version.h: the one project version, for the programs and resources.
configure_file(${PROJECT_SOURCE_DIR}/cmake/vorn_version.h.in
               ${PROJECT_BINARY_DIR}/generated/vorn_version.h @ONLY)

# Texts built into the plug-in and the host are code page 936 at run time;
# the sources stay UTF-8. vorn_code_page_936(target) marks such a target,
# and vorn_options picks each compiler's flags from the mark: the other
# targets (tests, tools) keep UTF-8 texts.
function(vorn_code_page_936 target)
  set_target_properties(${target} PROPERTIES VORN_TEXT_CP936 ON)
endfunction()
set(VORN_IS_CP936 "$<BOOL:$<TARGET_PROPERTY:VORN_TEXT_CP936>>")

if(MSVC)
  # One shared release runtime with the host (/MD; /MDd in Debug).
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
  target_compile_options(vorn_options INTERFACE
    /W4 /permissive- /EHsc /Zc:__cplusplus /source-charset:utf-8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
    target_compile_options(vorn_options INTERFACE
      "$<IF:${VORN_IS_CP936},/execution-charset:.936,/execution-charset:utf-8>")
  else()
    # clang-cl's execution character set is UTF-8 only (no /execution-charset:.936).
    target_compile_options(vorn_options INTERFACE /execution-charset:utf-8)
  endif()
  target_compile_definitions(vorn_options INTERFACE _WIN32_WINNT=0x0601 NOMINMAX)
else()
  target_compile_options(vorn_options INTERFACE -Wall -Wextra -Wpedantic)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # clang knows no GBK execution charset, so its texts are UTF-8. Only the
    # fuzz build uses clang: it compiles the plug-in's objects, and no fuzzed
    # code looks at the few Chinese literals. The module itself refuses such
    # a build (hardware_vorn/code_page_guard.cpp).
    target_compile_options(vorn_options INTERFACE "$<${VORN_IS_CP936}:-finput-charset=UTF-8>")
  else()
    target_compile_options(vorn_options INTERFACE
      "$<${VORN_IS_CP936}:-finput-charset=UTF-8;-fexec-charset=GBK>")
  endif()
endif()

if(VORN_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Every library the fuzz targets reach is instrumented as well, so the
  # fuzzer sees their coverage and ASan and UBSan watch their reads.
  set(VORN_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
  target_compile_options(vorn_options INTERFACE -fsanitize=fuzzer-no-link ${VORN_FUZZ_SANITIZERS})
  target_link_options(vorn_options INTERFACE ${VORN_FUZZ_SANITIZERS})
endif()

if((VORN_SANITIZE OR VORN_TSAN) AND MSVC)
  message(FATAL_ERROR "VORN_SANITIZE and VORN_TSAN are for the GCC builds")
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

add_library(vorn_unloadable INTERFACE)
if(WIN32 AND NOT MSVC)
  # MinGW: stdcall entries exported under their plain names.
  target_link_options(vorn_options INTERFACE -Wl,--kill-at)
  target_compile_definitions(vorn_options INTERFACE _WIN32_WINNT=0x0601)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ marks some symbols unique, which pins a library in memory after
  # dlclose; the plug-in and the readers must really unload. clang marks
  # none unique.
  target_compile_options(vorn_unloadable INTERFACE -fno-gnu-unique)
endif()

# A library loaded at run time by its file name: no "lib" prefix.
function(vorn_runtime_module target)
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
