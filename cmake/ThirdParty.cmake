# Header-only libraries of the system that the host program and its tests
# use: CLI11 for the command line and nlohmann/json for JSON. The plug-in
# uses neither. A private folder under the build holds links to just these
# two header trees, so a cross build sees them without the rest of the
# system's include folder.

find_path(VORN_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
find_path(VORN_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT VORN_CLI11_INCLUDE OR NOT VORN_NLOHMANN_JSON_INCLUDE)
  # The command that installs what the demo needs, these two among it.
  message(FATAL_ERROR "CLI11 and nlohmann/json are needed: bash scripts/install-deps.sh demo")
endif()
# The headers found, for the test that their packages are in install-deps.sh.
set(VORN_THIRD_PARTY_HEADERS ${VORN_CLI11_INCLUDE}/CLI/CLI.hpp
                             ${VORN_NLOHMANN_JSON_INCLUDE}/nlohmann/json.hpp)

set(VORN_THIRD_PARTY_INCLUDE ${PROJECT_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${VORN_THIRD_PARTY_INCLUDE})
foreach(tree CLI nlohmann)
  if(tree STREQUAL "CLI")
    set(source ${VORN_CLI11_INCLUDE}/CLI)
  else()
    set(source ${VORN_NLOHMANN_JSON_INCLUDE}/nlohmann)
  endif()
  if(NOT EXISTS ${VORN_THIRD_PARTY_INCLUDE}/${tree})
    file(CREATE_LINK ${source} ${VORN_THIRD_PARTY_INCLUDE}/${tree} SYMBOLIC)
  endif()
endforeach()

add_library(vorn_third_party INTERFACE)
# As system headers: their own warnings are not ours.
target_include_directories(vorn_third_party SYSTEM INTERFACE ${VORN_THIRD_PARTY_INCLUDE})
