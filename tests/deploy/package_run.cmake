# The package as a site gets it: unpacks hardware_VORN-<version>-win32.zip
# into an empty folder, checks the host-folder layout and the plug-in's
# imports, puts the simulated reader in as hardware\VORN\ThirdInOne.dll and
# runs the packaged tools\vorn-host.exe under wine, from the unpacked folder,
# for the EM card, the Mifare card and the identity card. Fails unless all
# three are read and the photo lands in img\.
#
# cmake -DPACKAGE=<zip> -DRUN_DIR=<folder, emptied first> -DREADER=<simulated
#       ThirdInOne.dll> -DSCENARIO=<scenario.txt> -DWINE=<wine> -DOBJDUMP=<objdump>
#       [-DCPACK_CONFIG=<CPackConfig.cmake>: make the package first]
#       -P package_run.cmake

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
file(MAKE_DIRECTORY ${RUN_DIR}/host)
set(host ${RUN_DIR}/host)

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

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE} WORKING_DIRECTORY ${host}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot unpack ${PACKAGE}")
endif()

# The layout of a host folder.
set(expected
  hardware_VORN.dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll README.txt
  hardware/VORN/config.ini
  tools/vorn-host.exe tools/host_framework.dll tools/libstdc++-6.dll
  tools/tracing/ThirdInOne.dll tools/tracing/tracing.ini)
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

# The plug-in imports the host's framework, the system and the C++ runtime.
execute_process(COMMAND ${OBJDUMP} -p ${host}/hardware_VORN.dll OUTPUT_VARIABLE dump
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} failed on hardware_VORN.dll")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(allowed KERNEL32.dll msvcrt.dll WS2_32.dll USER32.dll libstdc++-6.dll libgcc_s_dw2-1.dll
            libwinpthread-1.dll host_framework.dll)
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(STRIP "${dll}" dll)
  if(NOT dll IN_LIST allowed)
    message(FATAL_ERROR "hardware_VORN.dll imports ${dll}")
  endif()
endforeach()

# The site's reader: here the simulated one with the demo's three cards.
file(COPY ${READER} ${SCENARIO} DESTINATION ${host}/hardware/VORN)

# wine takes the unpacked folder as a path of its Z: drive.
string(REPLACE "/" "\\" root "Z:${host}")
foreach(type em mifare id)
  message(STATUS "tools\\vorn-host.exe --root ${root} read --type ${type}")
  execute_process(COMMAND ${WINE} ${host}/tools/vorn-host.exe --root ${root} read --type ${type}
                  WORKING_DIRECTORY ${RUN_DIR}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE failed)
  message(STATUS "${output}${errors}")
  if(failed)
    message(FATAL_ERROR "the ${type} read failed (exit ${failed})")
  endif()
endforeach()

file(STRINGS ${SCENARIO} number_line REGEX "^id\\.number *=")
string(REGEX REPLACE "^id\\.number *= *([^ \r]+).*" "\\1" number "${number_line}")
set(photo ${host}/img/P${number}.bmp)
if(NOT EXISTS ${photo})
  message(FATAL_ERROR "no identity photo at ${photo}")
endif()
file(SIZE ${photo} photo_size)
message(STATUS "identity photo: ${photo} (${photo_size} bytes)")
