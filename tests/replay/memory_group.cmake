# The memory control group of the headless tests that run the real program
# under a group's limit (a container's, a systemd slice's), where an
# allocation beyond the limit does not fail but has the kernel end the
# process. The group is made inside the test's own group (memory controller
# of version 1 or 2) for each run and removed afterwards.
#   include(memory_group.cmake)   (with SANITIZED set for a sanitizer build)
#   if(memory_group_missing) -> why no group can be made or used (no root, no
#                               writable controller, the sanitizer): the test skips
#   run_in_memory_group(<folder> <limit bytes> <cache bytes> <status var> <stderr var> <kills var>)
set(memory_group_missing "")
if(SANITIZED)
  set(memory_group_missing "the address sanitizer's shadow memory counts as data, so the program sets no data limit under it")
  return()
endif()
# The test's own group and the folder of its memory controller.
file(STRINGS /proc/self/cgroup groups)
set(v1_group "")
set(v2_group "")
foreach(line IN LISTS groups)
  if(line MATCHES "^([0-9]+):([^:]*):(.*)$")
    set(controllers ",${CMAKE_MATCH_2},")
    set(path "${CMAKE_MATCH_3}")
    if(controllers MATCHES ",memory,")
      set(v1_group "${path}")
    elseif(controllers STREQUAL ",," AND CMAKE_MATCH_1 STREQUAL "0")
      set(v2_group "${path}")
    endif()
  endif()
endforeach()
file(STRINGS /proc/self/mountinfo mounts)
set(parent "")
foreach(line IN LISTS mounts)
  if(NOT line MATCHES "^[^ ]+ [^ ]+ [^ ]+ ([^ ]+) ([^ ]+) .* - ([^ ]+) [^ ]+ ([^ ]+)$")
    continue()
  endif()
  set(root "${CMAKE_MATCH_1}")
  set(point "${CMAKE_MATCH_2}")
  set(type "${CMAKE_MATCH_3}")
  set(options ",${CMAKE_MATCH_4},")
  # The controller is in one tree only: where version 1 holds it, the unified
  # tree of a hybrid system has none.
  if(type STREQUAL "cgroup" AND options MATCHES ",memory," AND NOT v1_group STREQUAL "")
    set(group "${v1_group}")
    set(version 1)
  elseif(type STREQUAL "cgroup2" AND v1_group STREQUAL "" AND NOT v2_group STREQUAL "")
    set(group "${v2_group}")
    set(version 2)
  else()
    continue()
  endif()
  if(NOT root STREQUAL "/")
    string(LENGTH "${root}" length)
    string(SUBSTRING "${group}" 0 ${length} head)
    if(NOT head STREQUAL root)
      continue()
    endif()
    string(SUBSTRING "${group}" ${length} -1 group)
  endif()
  set(parent "${point}${group}")
  string(REGEX REPLACE "/$" "" parent "${parent}")
  string(REGEX REPLACE "/$" "" mount_point "${point}")
  break()
endforeach()
if(parent STREQUAL "")
  set(memory_group_missing "no memory controller of control groups is mounted for this process")
  return()
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  set(memory_group_missing "making a control group needs root")
  return()
endif()
# Whether the groups made in a folder of version 2 get the memory controller,
# enabling it there where it can be.
function(hands_memory_down folder result)
  file(READ "${folder}/cgroup.subtree_control" handed)
  set(ok TRUE)
  if(NOT handed MATCHES "(^|[ \n])memory([ \n]|$)")
    execute_process(COMMAND /bin/sh -c "echo +memory > '${folder}/cgroup.subtree_control'" RESULT_VARIABLE failed
                    ERROR_QUIET)
    if(failed)
      set(ok FALSE)
    endif()
  endif()
  set(${result} ${ok} PARENT_SCOPE)
endfunction()
if(version EQUAL 2)
  # A group of version 2 limits memory only where its parent hands the
  # controller down, which a group holding processes itself cannot do (the
  # root excepted). Its own parent does when the test's group has the
  # controller: the new group is made beside it instead.
  hands_memory_down("${parent}" handed)
  if(NOT handed)
    file(READ "${parent}/cgroup.controllers" available)
    string(LENGTH "${parent}" parent_length)
    string(LENGTH "${mount_point}" point_length)
    get_filename_component(above "${parent}" DIRECTORY)
    if(available MATCHES "memory" AND parent_length GREATER point_length)
      hands_memory_down("${above}" handed)
    endif()
    if(NOT handed)
      set(memory_group_missing "the control group ${parent} does not hand the memory controller down")
      return()
    endif()
    set(parent "${above}")
  endif()
  set(limit_file memory.max)
  set(oom_file memory.events)
else()
  set(limit_file memory.limit_in_bytes)
  set(oom_file memory.oom_control)
endif()
# Groups left by a run that was itself ended an hour ago or more (their
# processes are gone; a group that holds one cannot be removed).
string(TIMESTAMP now "%s")
file(GLOB stale LIST_DIRECTORIES true "${parent}/vexal-test-*")
foreach(folder IN LISTS stale)
  file(TIMESTAMP "${folder}" made "%s")
  math(EXPR age "${now} - ${made}")
  if(age GREATER 3600)
    execute_process(COMMAND rmdir "${folder}" ERROR_QUIET)
  endif()
endforeach()
string(RANDOM LENGTH 8 ALPHABET "0123456789abcdef" tag)
set(group "${parent}/vexal-test-${tag}")
execute_process(COMMAND mkdir "${group}" RESULT_VARIABLE failed ERROR_QUIET)
if(failed)
  set(memory_group_missing "cannot make a control group in ${parent}")
  return()
endif()
execute_process(COMMAND rmdir "${group}")


# Runs the program in <folder> inside a fresh group limited to <limit>
# bytes, without swap, so that a process over the limit is ended, not
# slowed down. With <cache> bytes, a file of that size is first written,
# put on the disk and read twice by a process of the group, which leaves
# its clean page cache charged to the group, as files read before the
# program started are; with memory_group_dirty set TRUE the file (random
# bytes) is not put on the disk first, so that its pages are still dirty,
# or on their way to the disk, when the program starts, as those of a file
# just written are. memory_group_cache then tells how much of the group's
# cache was not yet on the disk. Sets the program's exit status (or the
# cause of its end), its stderr and the group's count of processes the
# kernel ended ("oom_kill <n>", empty where the group's files do not say). A
# last argument of <n> MB has a file "ballast" of that size written in the
# folder by the group's first process before the program starts.
function(run_in_memory_group dir limit cache status_var err_var kills_var)
  execute_process(COMMAND /bin/sh -c "mkdir '${group}' && echo ${limit} > '${group}/${limit_file}'"
                  RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    execute_process(COMMAND rmdir "${group}" ERROR_QUIET)
    message(FATAL_ERROR "cannot make the control group ${group}: ${why}")
  endif()
  if(version EQUAL 1)
    execute_process(COMMAND /bin/sh -c "echo 0 > '${group}/memory.swappiness'" ERROR_QUIET)
  else()
    execute_process(COMMAND /bin/sh -c "echo 0 > '${group}/memory.swap.max'" ERROR_QUIET)
  endif()
  set(cache_state "")
  if(cache GREATER 0)
    math(EXPR blocks "${cache} / 1048576")
    if(memory_group_dirty)
      set(write "dd if=/dev/urandom of=cache.bin bs=1M count=${blocks} 2>/dev/null")
    else()
      set(write "dd if=/dev/zero of=cache.bin bs=1M count=${blocks} conv=fsync 2>/dev/null")
    endif()
    execute_process(
      COMMAND /bin/sh -c "echo $$ > \"$1\" && ${write} && cat cache.bin > /dev/null && cat cache.bin > /dev/null"
              sh "${group}/cgroup.procs"
      WORKING_DIRECTORY "${dir}" RESULT_VARIABLE failed)
    if(failed)
      file(REMOVE "${dir}/cache.bin")
      execute_process(COMMAND rmdir "${group}" ERROR_QUIET)
      message(FATAL_ERROR "cannot make page cache in the control group ${group}")
    endif()
    # The group's cache and the part of it not yet on the disk, in MB.
    file(STRINGS "${group}/memory.stat" stat)
    set(cached 0)
    set(unwritten 0)
    foreach(entry IN LISTS stat)
      if(entry MATCHES "^(total_cache|file) ([0-9]+)$")
        math(EXPR cached "${CMAKE_MATCH_2} / 1048576")
      elseif(entry MATCHES "^(total_dirty|total_writeback|file_dirty|file_writeback) ([0-9]+)$")
        math(EXPR unwritten "${unwritten} + ${CMAKE_MATCH_2} / 1048576")
      endif()
    endforeach()
    set(cache_state "${unwritten} MB of ${cached} MB of cache not yet on the disk")
  endif()
  # A ballast (an optional last argument, in MB) is written by the group's
  # first process, so charged to it.
  set(ballast 0)
  if(ARGC GREATER 6)
    set(ballast ${ARGV6})
  endif()
  execute_process(COMMAND /bin/sh -c "echo $$ > \"$1\" && { [ $2 = 0M ] || head -c $2 /dev/zero > ballast; } && exec \"$0\""
                          "${VEXAL}" "${group}/cgroup.procs" "${ballast}M"
                  WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 300)
  file(STRINGS "${group}/${oom_file}" kills REGEX "^oom_kill ")
  # The cache file stays while the program runs: removing it would drop its
  # pages, and the program would find a group without cache.
  file(REMOVE "${dir}/cache.bin")
  execute_process(COMMAND rmdir "${group}")
  set(${status_var} "${status}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${kills_var} "${kills}" PARENT_SCOPE)
  set(memory_group_cache "${cache_state}" PARENT_SCOPE)
endfunction()
