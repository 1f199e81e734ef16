# Compiler settings shared by every target of the project.

add_library(vorn_options INTERFACE)
target_include_directories(vorn_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(vorn_options INTERFACE -Wall -Wextra -Wpedantic)

# Texts built into the plug-in and the host are code page 936 at run time;
# the sources stay UTF-8.
add_library(vorn_cp936 INTERFACE)
target_compile_options(vorn_cp936 INTERFACE -finput-charset=UTF-8 -fexec-charset=GBK)

if(VORN_SANITIZE)
  set(VORN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
  target_compile_options(vorn_options INTERFACE ${VORN_SANITIZER_FLAGS})
  target_link_options(vorn_options INTERFACE ${VORN_SANITIZER_FLAGS})
endif()

if(WIN32)
  # One shared C++ runtime for every module; stdcall entries exported under
  # their plain names.
  target_link_options(vorn_options INTERFACE -Wl,--kill-at)
  target_compile_definitions(vorn_options INTERFACE _WIN32_WINNT=0x0601)
else()
  # g++ marks some symbols unique, which pins a library in memory after
  # dlclose; the plug-in and the readers must really unload.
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
