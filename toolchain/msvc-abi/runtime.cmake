# After project() in the msvc-abi build: the import libraries of the DLLs
# that every module may import, made from wine's DLLs at configure time
# (vcruntime140 and msvcp140 first: wine's ucrtbase also exports some of
# their functions, which a cl build imports from them),
# and the static runtime part as a library of its own. Every target made
# after this links both (link_libraries), as cl's default libraries would
# be linked.

set(VORN_MSVC_IMPORT_MODULES vcruntime140 msvcp140 msvcp140_1 ucrtbase kernel32 user32 advapi32
                             shell32 version ws2_32)
set(VORN_MSVC_IMPORT_DIR ${PROJECT_BINARY_DIR}/msvc-abi-lib)
set(stamp ${VORN_MSVC_IMPORT_DIR}/modules.txt)
set(wanted "${VORN_MSVC_IMPORT_MODULES} from ${VORN_WINE_DLL_DIR}")
if(EXISTS ${stamp})
  file(READ ${stamp} made)
else()
  set(made "")
endif()
if(NOT made STREQUAL wanted)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DDLLTOOL=${VORN_LLVM_DLLTOOL} -DREADOBJ=${VORN_LLVM_READOBJ}
            -DNM=${VORN_LLVM_NM} -DWINE_DLL_DIR=${VORN_WINE_DLL_DIR}
            -DOUTPUT_DIR=${VORN_MSVC_IMPORT_DIR} "-DMODULES=${VORN_MSVC_IMPORT_MODULES}"
            -P ${VORN_MSVC_ABI_DIR}/import_libraries.cmake
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not make the import libraries from wine's DLLs")
  endif()
  file(WRITE ${stamp} "${wanted}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VORN_MSVC_ABI_DIR}/import_libraries.cmake)

set(VORN_MSVC_IMPORT_LIBRARIES "")
foreach(module IN LISTS VORN_MSVC_IMPORT_MODULES)
  list(APPEND VORN_MSVC_IMPORT_LIBRARIES ${VORN_MSVC_IMPORT_DIR}/${module}.lib)
endforeach()

add_library(vorn_msvc_static_runtime STATIC
  ${VORN_MSVC_ABI_DIR}/static_runtime/c_library.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/dll_entry.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/dllmain_stub.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/exe_entry.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/load_config.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/long_arithmetic.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/new_delete.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/stack_checks.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/startup.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/stl_helpers.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/thread_safe_statics.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/tls.cpp
  ${VORN_MSVC_ABI_DIR}/static_runtime/type_info.cpp)
# The entry points run before the cookie is made: the part itself has no
# /GS frames. Its C library forms are the compiler's builtins' callees.
target_compile_options(vorn_msvc_static_runtime PRIVATE /GS- /W4 /EHsc -fno-builtin)
target_link_libraries(vorn_msvc_static_runtime INTERFACE ${VORN_MSVC_IMPORT_LIBRARIES})

# The standard library's parts that a cl build takes from msvcprt.lib's
# static objects (std::filesystem's and system_error's Windows calls),
# compiled from the snapshot's sources, unchanged.
add_library(vorn_msvc_stl_static STATIC
  ${VORN_MSVC_STL_INCLUDE}/../src/filesystem.cpp
  ${VORN_MSVC_STL_INCLUDE}/../src/syserror_import_lib.cpp)
target_compile_options(vorn_msvc_stl_static PRIVATE /W0 /EHsc)
target_link_libraries(vorn_msvc_static_runtime INTERFACE vorn_msvc_stl_static)
link_libraries(vorn_msvc_static_runtime)
# Targets that name a system library (ws2_32, shell32) find ours.
link_directories(${VORN_MSVC_IMPORT_DIR})
