# The package as a site gets it: unpacks hardware_VORN-<version>-win32.zip
# into an empty folder, checks the host-folder layout, the integrator's guide
# in docs\ and the plug-in's imports, puts the simulated reader in as
# hardware\VORN\ThirdInOne.dll and runs the packaged tools\vorn-host.exe
# under wine, from the unpacked folder, for the EM card, the Mifare card and
# the identity card. Fails unless all three are read and the photo lands in
# img\. With CODE_PAGE_936 set, does the same once more as a Chinese Windows
# runs it: code page 936 (the zh_CN.UTF-8 locale), from a folder whose name
# is Chinese.
#
# cmake -DPACKAGE=<zip> -DRUN_DIR=<folder, emptied first> -DREADER=<simulated
#       ThirdInOne.dll> -DSCENARIO=<scenario.txt> -DWINE=<wine> -DOBJDUMP=<objdump>
#       [-DCPACK_CONFIG=<CPackConfig.cmake>: make the package first]
#       [-DCODE_PAGE_936=ON] -P package_run.cmake

cmake_minimum_required(VERSION 3.20)

foreach(input RUN_DIR READER SCENARIO WINE OBJDUMP)
  if(NOT ${input})
    message(FATAL_ERROR "package_run.cmake needs -D${input}=...")
  endif()
endforeach()

# Relative paths are taken from the folder cmake runs in.
foreach(path RUN_DIR READER SCENARIO PACKAGE)
  if(${path})
    get_filename_component(${path} "${${path}}" ABSOLUTE)
  endif()
endforeach()

file(REMOVE_RECURSE ${RUN_DIR})
file(MAKE_DIRECTORY ${RUN_DIR})

if(CPACK_CONFIG)
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config ${CPACK_CONFIG}
                          -B ${RUN_DIR}/cpack
                  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cpack failed:\n${log}")
  endif()
  file(GLOB PACKAGE ${RUN_DIR}/cpack/hardware_VORN-*-win32.zip)
endif()
if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "no package at '${PACKAGE}'")
endif()

# Unpacks the package into a new host folder, as a site does.
function(unpack_package host)
  file(MAKE_DIRECTORY ${host})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE} WORKING_DIRECTORY ${host}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot unpack ${PACKAGE} into ${host}")
  endif()
endfunction()

# The pages of the integrator's guide that a site needs, at the least.
set(guide_pages README deployment configuration messages events troubleshooting
                troubleshooting.zh-CN host-program threads-and-exit)

# The layout of a host folder. No runtime DLL: the host's Visual C++
# Redistributable holds vcruntime140, msvcp140 and the UCRT.
function(check_layout host)
  set(expected
    hardware_VORN.dll README.txt
    hardware/VORN/config.ini
    tools/vorn-host.exe tools/host_framework.dll
    tools/tracing/ThirdInOne.dll tools/tracing/tracing.ini
    sdk/vorn_binding_template.h sdk/vorn_binding.h sdk/host_check/main.cpp)
  foreach(page IN LISTS guide_pages)
    list(APPEND expected docs/${page}.md)
  endforeach()
  foreach(file IN LISTS expected)
    if(NOT EXISTS ${host}/${file})
      message(FATAL_ERROR "the package lacks ${file}")
    endif()
  endforeach()
  if(NOT IS_DIRECTORY ${host}/img)
    message(FATAL_ERROR "the package lacks the img folder")
  endif()
  file(GLOB_RECURSE platform_dlls ${host}/*vorn_platform*)
  if(platform_dlls OR EXISTS ${host}/hardware/VORN/ThirdInOne.dll)
    message(FATAL_ERROR "the package carries ${platform_dlls} ${host}/hardware/VORN/ThirdInOne.dll")
  endif()
  file(GLOB_RECURSE runtime_dlls ${host}/libstdc++* ${host}/libgcc* ${host}/libwinpthread*
       ${host}/*msvcp* ${host}/*vcruntime* ${host}/ucrtbase* ${host}/api-ms-win-*)
  if(runtime_dlls)
    message(FATAL_ERROR "the package carries runtime DLLs: ${runtime_dlls}")
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/guide_paths.cmake)

# Every packaged page and settings file opens in Notepad (Windows line ends, the pages
# with a UTF-8 mark), and every folder
# of the host folder that a page names is in the package.
function(check_guide host)
  file(GLOB pages ${host}/docs/*.md)
  list(APPEND pages ${host}/README.txt ${host}/hardware/VORN/config.ini
       ${host}/tools/tracing/tracing.ini)
  set(faults "")
  foreach(page IN LISTS pages)
    file(RELATIVE_PATH name ${host} ${page})
    # As hex bytes, one pair each: file(READ) as text drops carriage returns.
    file(READ ${page} bytes HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
    string(REPLACE "0d 0a " "" bytes "${bytes}")
    if(bytes MATCHES "(^| )0a ")
      string(APPEND faults "\n  ${name} has lines without Windows line ends")
    endif()
    # Chinese text that every Notepad shows: the pages and README.txt are
    # UTF-8 with its mark; the settings, which the host reads, ANSI without.
    if(name MATCHES "\\.ini$")
      if(bytes MATCHES "^ef bb bf ")
        string(APPEND faults "\n  ${name} starts with a UTF-8 mark, which hides its line 1")
      endif()
    elseif(NOT bytes MATCHES "^ef bb bf ")
      string(APPEND faults "\n  ${name} has no UTF-8 byte-order mark: an older Notepad reads "
                           "it as code page 936")
    endif()

    file(READ ${page} text)
    folders_named("${text}" folders paths)
    foreach(folder path IN ZIP_LISTS folders paths)
      if(NOT IS_DIRECTORY "${host}/${folder}")
        string(REPLACE "|" "\\" path "${path}")
        string(APPEND faults "\n  ${name} names ${path}: the package has no ${folder}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "the packaged guide does not fit the package:${faults}")
  endif()
endfunction()

# The plug-in imports the host's framework, the system and the Visual C++
# runtime (vcruntime140, msvcp140, the UCRT), nothing of MinGW's.
function(check_imports host)
  execute_process(COMMAND ${OBJDUMP} -p ${host}/hardware_VORN.dll OUTPUT_VARIABLE dump
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on hardware_VORN.dll")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  set(allowed kernel32.dll ws2_32.dll user32.dll vcruntime140.dll msvcp140.dll ucrtbase.dll
              host_framework.dll)
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
      message(FATAL_ERROR "hardware_VORN.dll imports ${dll}")
    endif()
  endforeach()
endfunction()

# Puts the site's reader in (here the simulated one with the demo's three
# cards), reads each card with the packaged vorn-host under the locale given,
# and checks that the identity photo landed in img\.
function(read_demo_cards host locale)
  file(COPY ${READER} ${SCENARIO} DESTINATION ${host}/hardware/VORN)
  # wine takes the unpacked folder as a path of its Z: drive.
  string(REPLACE "/" "\\" root "Z:${host}")
  set(photo_name "")
  foreach(type em mifare id)
    message(STATUS "LANG=${locale} tools\\vorn-host.exe --lang en --root ${root} read --type ${type}")
    # In English, whatever the locale, so that the photo's line is known; the
    # Chinese labels are the site run's to check.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=${locale} LC_ALL=${locale}
                            ${WINE} ${host}/tools/vorn-host.exe --lang en --root ${root}
                            read --type ${type}
                    WORKING_DIRECTORY ${RUN_DIR}
                    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE failed)
    message(STATUS "${output}${errors}")
    if(failed)
      message(FATAL_ERROR "the ${type} read failed under LANG=${locale} (exit ${failed})")
    endif()
    # The photo's name as the plug-in gave it, relative to the host folder.
    if(output MATCHES "\nphoto: ([^\n]*) \\([^()\n]*\\)\r?\n")
      file(TO_CMAKE_PATH "${CMAKE_MATCH_1}" photo_name)
    endif()
  endforeach()

  if(photo_name STREQUAL "")
    message(FATAL_ERROR "no read named an identity photo")
  endif()
  set(photo ${host}/${photo_name})
  if(NOT EXISTS ${photo})
    message(FATAL_ERROR "no identity photo at ${photo}")
  endif()
  file(SIZE ${photo} photo_size)
  message(STATUS "identity photo: ${photo} (${photo_size} bytes)")
endfunction()

set(host ${RUN_DIR}/host)
unpack_package(${host})
check_layout(${host})
check_guide(${host})
check_imports(${host})
read_demo_cards(${host} C)

if(CODE_PAGE_936)
  # Without the locale, wine would fall back to another code page unseen.
  include(${CMAKE_CURRENT_LIST_DIR}/../support/chinese_locale.cmake)
  vorn_has_chinese_locale(has_chinese_locale)
  if(NOT has_chinese_locale)
    message(FATAL_ERROR "the zh_CN.UTF-8 locale is missing: bash scripts/install-deps.sh tests")
  endif()
  set(chinese_host ${RUN_DIR}/一卡通)
  unpack_package(${chinese_host})
  read_demo_cards(${chinese_host} zh_CN.UTF-8)
endif()
