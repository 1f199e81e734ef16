# The package: `cmake --build --preset msvc-abi --target package` writes
# hardware_VORN-<version>-win32.zip, laid out as a host folder:
#   hardware_VORN.dll at the top, built against our host framework stand-in;
#   hardware/VORN/config.ini, every key at its default, its comments in
#   English and Chinese, in ANSI (code page 936) with Windows line ends;
#   img/, where identity photos land;
#   tools/vorn-host.exe with the host stand-in (the site tool's own);
#   tools/tracing/ThirdInOne.dll (the tracing library) and tracing.ini;
#   docs/, the integrator's guide, UTF-8 with a byte-order mark and Windows
#   line ends;
#   sdk/, for a build against the host's own framework: the binding header's
#   template and our stand-in's binding as its example, and the host
#   check's source;
#   README.txt.
# The maker's ThirdInOne.dll is not in it: each site brings its own. The
# modules are the MSVC ABI's (msvc-abi, or msvc-win32 with Visual Studio),
# so the site tool tests the reader in the ABI of the host; they use the
# Visual C++ 2015-2022 runtime, which the host's Redistributable installs,
# and the package carries no runtime DLL. MinGW builds make no package.
# `cmake --build --preset msvc-abi --target vorn_package` builds only the
# package's modules and writes the ZIP; the target `package` builds every
# suite first.
if(NOT MSVC)
  return()
endif()

set(VORN_PACKAGE_FILES ${PROJECT_SOURCE_DIR}/cmake/package)
set(VORN_DEVICE_FOLDER hardware/VORN)

# The modules go in stripped (CPACK_STRIP_FILES): a site needs no debug data.
install(TARGETS hardware_VORN RUNTIME DESTINATION .)
# config.ini and tracing.ini with Windows line ends, as Notepad writes them,
# in ANSI (code page 936), as the host's profile functions read them: their
# Chinese comments are UTF-8 here.
find_program(VORN_ICONV iconv)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/generated/package)
foreach(settings config.ini tracing.ini)
  configure_file(${VORN_PACKAGE_FILES}/${settings} ${PROJECT_BINARY_DIR}/generated/${settings}
                 COPYONLY)
  file(READ ${PROJECT_BINARY_DIR}/generated/${settings} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${PROJECT_BINARY_DIR}/generated/${settings}.crlf "${text}")
  execute_process(COMMAND ${VORN_ICONV} -f UTF-8 -t CP936
                          ${PROJECT_BINARY_DIR}/generated/${settings}.crlf
                  OUTPUT_FILE ${PROJECT_BINARY_DIR}/generated/package/${settings}
                  RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "iconv cannot write ${settings} in code page 936: ${error}")
  endif()
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/generated/package/config.ini DESTINATION ${VORN_DEVICE_FOLDER})
install(DIRECTORY DESTINATION img)
install(TARGETS vorn_host_tool vorn_host RUNTIME DESTINATION tools)
install(TARGETS vorn_tracing_library LIBRARY DESTINATION tools/tracing)
install(FILES ${PROJECT_BINARY_DIR}/generated/package/tracing.ini DESTINATION tools/tracing)
# The simulated reader, for vorn-host replay at the desk; never a device's.
install(TARGETS vorn_simulated_reader LIBRARY DESTINATION tools/simulated)
# The integrator's guide, every page, as every Notepad reads it: Windows line
# ends, and UTF-8 with its byte-order mark, as README.txt (without the mark,
# Notepad before Windows 10 1903 reads the Chinese page as code page 936).
# Read at configure time, so a changed or added page reconfigures.
string(ASCII 239 187 191 utf8_mark)
file(GLOB VORN_GUIDE_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
set(VORN_PACKAGED_GUIDE ${PROJECT_BINARY_DIR}/generated/docs)
file(REMOVE_RECURSE ${VORN_PACKAGED_GUIDE})
foreach(page IN LISTS VORN_GUIDE_PAGES)
  file(READ ${page} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  get_filename_component(name ${page} NAME)
  file(WRITE ${VORN_PACKAGED_GUIDE}/${name} "${utf8_mark}${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
endforeach()
install(DIRECTORY ${VORN_PACKAGED_GUIDE}/ DESTINATION docs)
install(FILES ${PROJECT_SOURCE_DIR}/host/include/host/vorn_binding_template.h
              ${PROJECT_SOURCE_DIR}/host/include/host/vorn_binding.h DESTINATION sdk)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/host_check/ DESTINATION sdk/host_check)
# README.txt is Chinese and English: UTF-8 with its byte-order mark, which
# every Notepad takes as UTF-8 (without it, an older one reads code page 936).
configure_file(${VORN_PACKAGE_FILES}/README.txt.in ${PROJECT_BINARY_DIR}/generated/README.txt
               @ONLY NEWLINE_STYLE CRLF)
file(READ ${PROJECT_BINARY_DIR}/generated/README.txt text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${PROJECT_BINARY_DIR}/generated/package/README.txt "${utf8_mark}${text}")
install(FILES ${PROJECT_BINARY_DIR}/generated/package/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME hardware_VORN)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME hardware_VORN-${PROJECT_VERSION}-win32)
# Unpacked, the files are the host folder itself.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES TRUE)
include(CPack)

# cpack runs the install step, which here builds nothing: the package's own
# target below has built its modules, and `package` has built everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(vorn_package
                  COMMAND ${CMAKE_CPACK_COMMAND} -C $<CONFIG>
                          --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${PROJECT_BINARY_DIR} USES_TERMINAL VERBATIM)
add_dependencies(vorn_package hardware_VORN vorn_host_tool vorn_host vorn_tracing_library
                 vorn_simulated_reader)
