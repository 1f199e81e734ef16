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
# the sources stay UTF-8. Such texts come from a module's table as byte
# escapes (CodePage936Texts.cmake), so every compiler builds them alike.
# vorn_code_page_936(target) marks a target whose texts reach the host: its
# build fails when a source of it, or a header beside one, holds a non-ASCII
# character outside comments, which the compiler would build as UTF-8.
include(${CMAKE_CURRENT_LIST_DIR}/CodePage936Texts.cmake)
set(VORN_ASCII_TEXTS_CHECK ${CMAKE_CURRENT_LIST_DIR}/check_ascii_texts.cmake)
function(vorn_code_page_936 target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    get_filename_component(folder ${path} DIRECTORY)
    file(GLOB headers ${folder}/*.h)
    list(APPEND files ${path} ${headers})
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_ascii_texts.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" -DSTAMP=${stamp} -P ${VORN_ASCII_TEXTS_CHECK}
    DEPENDS ${files} ${VORN_ASCII_TEXTS_CHECK}
    COMMENT "Checking that ${target} has no texts outside its code page 936 table" VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

if(MSVC)
  # One shared release runtime with the host (/MD; /MDd in Debug).
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
  target_compile_options(vorn_options INTERFACE /W4 /permissive- /EHsc /Zc:__cplusplus /utf-8)
  target_compile_definitions(vorn_options INTERFACE _WIN32_WINNT=0x0601 NOMINMAX)
else()
  target_compile_options(vorn_options INTERFACE -Wall -Wextra -Wpedantic)
endif()

if(VORN_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Every library the fuzz targets reach is instrumented as well, so the
  # fuzzer sees their coverage and ASan and UBSan watch their reads.
  set(VORN_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
  # A target marked VORN_NO_VPTR_CHECK is built without UBSan's vptr check,
  # which needs the type information of every class that a cast names at
  # link time (see fuzz/CMakeLists.txt).
  target_compile_options(vorn_options INTERFACE -fsanitize=fuzzer-no-link ${VORN_FUZZ_SANITIZERS}
    "$<$<BOOL:$<TARGET_PROPERTY:VORN_NO_VPTR_CHECK>>:-fno-sanitize=vptr>")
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
