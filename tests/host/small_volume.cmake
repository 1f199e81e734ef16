# Mounts (ACTION=mount) or unmounts (ACTION=unmount) a small tmpfs of
# VOLUME_SIZE (256k unless given) at FOLDER for the cases on a volume of
# their own (the cross-volume file move, the full log), and marks it with
# the file "mounted". Without root, or where mounting is refused, nothing is
# mounted and the cases skip.
cmake_minimum_required(VERSION 3.20)

if(NOT VOLUME_SIZE)
  set(VOLUME_SIZE 256k)
endif()

function(unmount_if_mounted)
  execute_process(COMMAND mountpoint -q ${FOLDER} RESULT_VARIABLE not_mounted)
  if(not_mounted EQUAL 0)
    execute_process(COMMAND umount ${FOLDER})
  endif()
endfunction()

unmount_if_mounted()
if(ACTION STREQUAL "unmount")
  return()
endif()

file(MAKE_DIRECTORY ${FOLDER})
file(REMOVE ${FOLDER}/mounted)
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT user STREQUAL "0")
  message(STATUS "Not root: no small volume at ${FOLDER}; the cases on it skip")
  return()
endif()
execute_process(COMMAND mount -t tmpfs -o size=${VOLUME_SIZE} tmpfs ${FOLDER}
                RESULT_VARIABLE failed)
if(failed)
  message(STATUS "Mounting refused: no small volume at ${FOLDER}; the cases on it skip")
  return()
endif()
file(WRITE ${FOLDER}/mounted "")
