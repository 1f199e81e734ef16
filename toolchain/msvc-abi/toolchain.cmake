# 32-bit Windows in the MSVC ABI from Linux: clang-cl and lld-link, with
# Microsoft's standard library headers (third_party/msvc-stl), wine's C
# runtime and Windows headers, our header pieces for what those lack
# (include/), our small static runtime part (static_runtime/) and import
# libraries made from wine's PE DLLs (import_libraries.cmake). The modules
# use the shared runtime a Visual C++ host uses: ucrtbase, vcruntime140 and
# msvcp140. Tests run under 32-bit wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(VORN_MSVC_ABI ON)

find_program(VORN_CLANG_CL NAMES clang-cl-14 clang-cl REQUIRED)
find_program(VORN_LLD_LINK NAMES lld-link-14 lld-link REQUIRED)
find_program(VORN_LLVM_LIB NAMES llvm-lib-14 llvm-lib REQUIRED)
find_program(VORN_LLVM_RC NAMES llvm-rc-14 llvm-rc REQUIRED)
find_program(VORN_LLVM_MT NAMES llvm-mt-14 llvm-mt REQUIRED)
find_program(VORN_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
find_program(VORN_LLVM_READOBJ NAMES llvm-readobj-14 llvm-readobj REQUIRED)
find_program(VORN_LLVM_NM NAMES llvm-nm-14 llvm-nm REQUIRED)

set(CMAKE_C_COMPILER ${VORN_CLANG_CL})
set(CMAKE_CXX_COMPILER ${VORN_CLANG_CL})
set(CMAKE_LINKER ${VORN_LLD_LINK})
set(CMAKE_AR ${VORN_LLVM_LIB})
set(CMAKE_RC_COMPILER ${VORN_LLVM_RC})
set(CMAKE_MT ${VORN_LLVM_MT})
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)

set(VORN_MSVC_ABI_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(VORN_MSVC_STL_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/../../third_party/msvc-stl/stl/inc ABSOLUTE)
set(VORN_WINE_INCLUDE /usr/include/wine/wine CACHE PATH "wine's headers (msvcrt/, windows/)")
set(VORN_WINE_DLL_DIR /usr/lib/i386-linux-gnu/wine/i386-windows CACHE PATH "wine's 32-bit PE DLLs")

# The compiler checks compile only: the import libraries and the static
# runtime part, without which nothing links, are made after project().
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Visual C++ 2022 (19.33), as the STL snapshot's yvals_core.h expects; the
# include folders in the order cl's INCLUDE would give them; wchar_t as
# WCHAR in wine's headers; the compiler's own __try/__except in them; the
# standard algorithms without the vectorised helpers of msvcprt.lib's
# static part (the same results, from the headers' plain loops).
set(VORN_MSVC_ABI_FLAGS
    "-fms-compatibility-version=19.33 /X"
    "-imsvc ${VORN_MSVC_ABI_DIR}/include -imsvc ${VORN_MSVC_STL_INCLUDE}"
    "-imsvc ${VORN_WINE_INCLUDE}/msvcrt -imsvc ${VORN_WINE_INCLUDE}/windows"
    "-DWINE_UNICODE_NATIVE -DUSE_COMPILER_EXCEPTIONS -D_USE_STD_VECTOR_ALGORITHMS=0")
string(JOIN " " VORN_MSVC_ABI_FLAGS ${VORN_MSVC_ABI_FLAGS})
set(CMAKE_C_FLAGS_INIT "${VORN_MSVC_ABI_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VORN_MSVC_ABI_FLAGS}")
# llvm-rc finds windows.h and the resource headers in wine's folder.
set(CMAKE_RC_FLAGS_INIT "-I ${VORN_WINE_INCLUDE}/windows -I ${VORN_WINE_INCLUDE}/msvcrt")
# No default libraries: ours are named (runtime.cmake). SafeSEH for every
# image, as cl's x86 default.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "/nodefaultlib /safeseh")
endforeach()

find_program(VORN_WINE NAMES wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORN_WINE})
