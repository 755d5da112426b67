# Runs the real program headless inside a control group whose usage is
# mostly page cache of files (written and read twice by another process of
# the group), which the kernel takes back before it ends a process for want
# of memory: clean pages (the file put on the disk first) at once, pages not
# yet on the disk (a file just written, dirty or under writeback) once it
# has written them. A start-up macro whose whole job peaks at no more than
# 80% of the group's limit in resident memory (the peak is measured first,
# without a limit) must run to its end with either cache: no command
# refused, no message of memory. The same macro under a limit it cannot fit
# must still end with its message, never by a signal or the kernel's
# out-of-memory killer.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> [-DSANITIZED=ON] -P headless_cgroup_cache.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/memory_group.cmake)
if(memory_group_missing)
  message("Skipped: ${memory_group_missing}")
  return()
endif()
# The peak resident memory of a run, as the system counts it for a child.
set(python /usr/bin/python3)
if(NOT EXISTS "${python}")
  message("Skipped: measuring the peak memory of a run needs ${python}")
  return()
endif()
file(MAKE_DIRECTORY "${WORK}")
# Files of a memory file system are no cache the kernel can drop.
execute_process(COMMAND stat -f -c %T "${WORK}" OUTPUT_VARIABLE work_type OUTPUT_STRIP_TRAILING_WHITESPACE)
if(work_type STREQUAL "tmpfs" OR work_type STREQUAL "ramfs")
  message("Skipped: the scratch folder ${WORK} is in memory (${work_type}), where files are no page cache")
  return()
endif()

# name, macro lines: jobs that were refused in groups of 800 MB and more,
# at a quarter of their size, each run after clean cache and after a file
# written in the group whose pages were not yet on the disk (there a job of
# 641 MB was refused up to 1150 MB: "6000000 lines need about 206 MB, 153 MB
# are available"). "read" reads a network the program wrote before.
set(cases
  "transposes|N 1 RNDNFF [1000000] (150000)|N 2 TRAN 1 (150000)|N 3 TRAN 1 (150000)|N 4 TRAN 1 (150000)"
  "structure|N 1 RNDNFF [1500000] (375000)|C 1 COMP 1 [2] [1] (375000)|C 2 DEGC 1 [2] (375000)|C 3 CORE 1 [2] (375000)|N 2 TRAN 1 (375000)"
  "random|N 1 RNDNFF [4000000] (400000)"
  "read|N 1 RDN \"network.net\" (375000)")
set(memory_messages "(not fit in memory|Not enough memory|MB are available)")

set(ENV{QT_QPA_PLATFORM} offscreen)
# The network of "read": 1.5 million lines, written by the program.
set(network "${WORK}/network.net")
if(NOT EXISTS "${network}")
  set(dir "${WORK}/network")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/vexal.log" "N 1 RNDNFF [1500000] (375000)\nN 1 WN \"${network}\" 0 (375000)\nEXIT\n")
  execute_process(COMMAND "${VEXAL}" WORKING_DIRECTORY "${dir}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET
                  TIMEOUT 300)
  file(REMOVE_RECURSE "${dir}")
  if(failed OR NOT EXISTS "${network}")
    message(FATAL_ERROR "the network of the read case could not be written: ${failed}")
  endif()
endif()
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name)
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "${network}" "${dir}/network.net" SYMBOLIC)
  list(JOIN fields "\n" macro)
  file(WRITE "${dir}/vexal.log" "${macro}\nEXIT\n")
  execute_process(
    COMMAND "${python}" -c "import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024)" "${VEXAL}"
    WORKING_DIRECTORY "${dir}" RESULT_VARIABLE failed OUTPUT_VARIABLE peak OUTPUT_STRIP_TRAILING_WHITESPACE
    TIMEOUT 300)
  if(failed)
    list(APPEND failures "${name}: the run without a limit failed: ${failed}")
    continue()
  endif()
  foreach(cache_kind IN ITEMS clean dirty)
    if(cache_kind STREQUAL "dirty")
      set(memory_group_dirty TRUE)
    else()
      set(memory_group_dirty FALSE)
    endif()
    # The job peaks at 78% of the limit, under 80% also when a run takes a
    # little more than the one measured; page cache fills three quarters of it.
    math(EXPR limit "${peak} * 100 / 78")
    math(EXPR cache "${limit} * 3 / 4")
    math(EXPR limit_mb "${limit} / 1048576")
    run_in_memory_group("${dir}" ${limit} ${cache} status err kills)
    message("${name} (peak ${peak} bytes) under ${limit_mb} MB after ${cache} bytes of ${cache_kind} page cache "
            "(${memory_group_cache}): status ${status}")
    if(NOT status STREQUAL "0" OR err MATCHES "${memory_messages}" OR NOT kills MATCHES "^(oom_kill 0)?$")
      string(CONCAT failure "${name}: refused under ${limit_mb} MB after ${cache_kind} page cache "
             "(${memory_group_cache}, status ${status}, ${kills}):\n${err}")
      list(APPEND failures "${failure}")
    endif()
    # Under a limit of 60% of its peak the job cannot run whole: it is
    # refused with a message, never ended by the kernel.
    math(EXPR small "${peak} * 60 / 100")
    math(EXPR cache "${small} * 3 / 4")
    math(EXPR small_mb "${small} / 1048576")
    run_in_memory_group("${dir}" ${small} ${cache} status err kills)
    set(outcome "status ${status}")
    if(err MATCHES "[^\n]*${memory_messages}[^\n]*")
      string(APPEND outcome ": ${CMAKE_MATCH_0}")
    endif()
    message("${name} under ${small_mb} MB after ${cache} bytes of ${cache_kind} page cache "
            "(${memory_group_cache}): ${outcome}")
    if(NOT status STREQUAL "1" OR NOT err MATCHES "${memory_messages}" OR NOT kills MATCHES "^(oom_kill 0)?$")
      string(CONCAT failure "${name}: under ${small_mb} MB after ${cache_kind} page cache not refused with its "
             "message (status ${status}, ${kills}):\n${err}")
      list(APPEND failures "${failure}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${dir}")
endforeach()
file(REMOVE "${network}")
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
