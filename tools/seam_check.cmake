# Hosts reach the firmware only through its seam headers: a host source that
# includes any other firmware header stops the build, with file and line.
#
#   cmake -DHOST_DIR=<host sources> -DFIRMWARE_DIR=<firmware> -P seam_check.cmake
#
# An include is the firmware's when its path, taken from the including file's
# folder or from the firmware folder (the hosts' include path), names a file
# there.
cmake_minimum_required(VERSION 3.25)

set(Seam firmware.h host_ops.h lcd_backend.h host_view.h retained_state.h)

get_filename_component(FirmwareDir "${FIRMWARE_DIR}" ABSOLUTE)
get_filename_component(HostDir "${HOST_DIR}" ABSOLUTE)
file(GLOB_RECURSE Sources RELATIVE "${HostDir}" "${HostDir}/*.cpp" "${HostDir}/*.h")
list(SORT Sources)

list(JOIN Seam ", " SeamText)
set(Problems "")
foreach(source IN LISTS Sources)
  get_filename_component(folder "${HostDir}/${source}" DIRECTORY)
  file(STRINGS "${HostDir}/${source}" lines)
  set(line 0)
  foreach(text IN LISTS lines)
    math(EXPR line "${line} + 1")
    if(NOT text MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    set(header "")
    foreach(base IN ITEMS "${folder}" "${FirmwareDir}")
      get_filename_component(path "${base}/${included}" ABSOLUTE)
      string(FIND "${path}" "${FirmwareDir}/" at)
      if(at EQUAL 0 AND EXISTS "${path}")
        file(RELATIVE_PATH header "${FirmwareDir}" "${path}")
        break()
      endif()
    endforeach()
    if(header STREQUAL "" OR header IN_LIST Seam)
      continue()
    endif()
    string(APPEND Problems "${HostDir}/${source}:${line}: includes the firmware's internal ${header}; hosts include only ${SeamText}\n")
  endforeach()
endforeach()
if(NOT Problems STREQUAL "")
  message(NOTICE "${Problems}")
  message(FATAL_ERROR "host sources reach past the firmware's seam")
endif()
