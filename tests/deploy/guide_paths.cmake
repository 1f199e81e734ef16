# Which folders of the host folder a page of the integrator's guide names.
# Paths of the host folder are written with backslashes, relative to it:
# `tools\tracing\`, `.\hardware\<device folder>\ThirdInOne.dll`. Not paths
# of the host folder: a site's own folders (a drive, a placeholder such as
# `<host>\` or `…\` in front), build folders (`build\...`), the source tree's paths
# (forward slashes), names that are neither a folder (a trailing backslash)
# nor a file (an extension), such as a message file key, and the values of
# INI examples, which are the site's own (a folder it makes).

# The folder that one path names, in `folder`, with `/`; empty when the text
# is not a path of the host folder. The path comes with `|` for each
# backslash, which a CMake list would take as an escape.
function(named_folder text folder)
  set(${folder} "" PARENT_SCOPE)
  string(REGEX REPLACE "[.,:;!?*]+$" "" path "${text}")
  if(path MATCHES "^(@|[A-Za-z]:|[|]|%|build[|]|…)" OR path MATCHES "/")
    return()
  endif()
  string(REGEX REPLACE "^([.][|])+" "" path "${path}")
  if(path MATCHES "^(.+)[|]$")
    # A folder.
  elseif(NOT path MATCHES "^(.+)[|][^|]*[.][A-Za-z0-9*]+$")
    # A name, or a file at the top of the host folder.
    return()
  endif()
  string(REPLACE "|" "/" path "${CMAKE_MATCH_1}")
  set(${folder} "${path}" PARENT_SCOPE)
endfunction()

# The folders that a page's text names, in `folders`, and the paths that name
# them, as written, in `paths` (with `|` for each backslash).
function(folders_named text folders paths)
  string(REGEX REPLACE "```ini\n[^`]*```" "" text "${text}")
  # `\|` is a table cell's escaped bar, not a path.
  string(REPLACE "\\|" "|" text "${text}")
  # Within a path, the device folder is the packaged one; a placeholder
  # elsewhere is the site's own folder, marked @.
  string(REGEX REPLACE "\\\\<(device folder|folder)>" "\\\\VORN" text "${text}")
  string(REGEX REPLACE "<[^<>\n]*>" "@" text "${text}")
  string(REPLACE "|" " " text "${text}")
  # The Chinese pages' punctuation ends a path as a space does.
  foreach(mark "、" "，" "：" "；" "。" "（" "）" "“" "”" "「" "」")
    string(REPLACE "${mark}" " " text "${text}")
  endforeach()
  string(REPLACE "\\" "|" text "${text}")
  string(REGEX MATCHALL "[^] \t\n`\"'(),;[]*[|][^] \t\n`\"'(),;[]*" candidates "${text}")
  set(found_folders "")
  set(found_paths "")
  foreach(candidate IN LISTS candidates)
    named_folder("${candidate}" folder)
    if(folder)
      list(APPEND found_folders "${folder}")
      list(APPEND found_paths "${candidate}")
    endif()
  endforeach()
  set(${folders} "${found_folders}" PARENT_SCOPE)
  set(${paths} "${found_paths}" PARENT_SCOPE)
endfunction()
