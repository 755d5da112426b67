# Runs the real program headless under an address space limit on start-up
# macros whose commands need more memory than the limit leaves: reading a
# network, random networks, transposing, multiplying, a layout and a
# picture. Each run must say so ("... does not fit in memory ...", "Not
# enough memory ...") and end by itself with the status of a failed macro,
# never by a signal.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> [-DSANITIZED=ON] -P headless_memory.cmake
cmake_minimum_required(VERSION 3.25)
if(SANITIZED)
  message("Skipped: an address space limit does not go with the address sanitizer")
  return()
endif()
# Some 1.4 GB of address space: the program with its libraries and threads
# takes about half of it.
set(limit_kb 1500000)

set(names read random transpose multiply layout picture)
set(read_lines "N 1 RDN \"huge.net\" (20000000)")
set(read_expect "The network does not fit in memory: 20000000 vertices need about")
set(random_lines "N 1 RNDNFF [40000000] (1000)")
set(random_expect "The result does not fit in memory: 40000000 lines need about")
set(transpose_lines "N 1 RNDNFF [6000000] (1000000)" "N 2 TRAN 1 (1000000)" "N 3 TRAN 1 (1000000)"
    "N 4 TRAN 1 (1000000)" "N 5 TRAN 1 (1000000)" "N 6 TRAN 1 (1000000)")
set(transpose_expect "Not enough memory to run Line [0-9]+: N [0-9] (RNDNFF|TRAN)")
set(multiply_lines "N 1 RNDNFF [2000000] (200000)" "N 2 MULTIPLYNET 1 1 1 (200000)"
    "N 3 MULTIPLYNET 2 1 1 (200000)" "N 4 MULTIPLYNET 3 1 1 (200000)")
set(multiply_expect "(Not enough memory to run Line [0-9]+: N [0-9] MULTIPLYNET|The result does not fit in memory)")
set(layout_lines "N 1 RNDNFF [1000000] (1000000)" "E 1 EIGEN 1 2 3 n 0")
set(layout_expect "Not enough memory for the eigenvectors of 1000000 vertices!")
set(picture_lines "N 1 RNDNFF [1000000] (5000000)" "E 1 EPS 0 0 0 0 0 \"pic.eps\"")
set(picture_expect "(The picture does not fit in memory: 5000000 vertices|Not enough memory to run Line 2: E 1 EPS)")

set(ENV{QT_QPA_PLATFORM} offscreen)
foreach(name ${names})
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/huge.net" "*Vertices 20000000\n*Arcs\n1 2\n")
  list(JOIN ${name}_lines "\n" macro)
  file(WRITE "${dir}/vexal.log" "${macro}\nEXIT\n")
  execute_process(COMMAND /bin/sh -c "ulimit -v ${limit_kb} && exec \"$0\"" "${VEXAL}"
                  WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 240)
  if(NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${name}: vexal ended by \"${status}\":\n${err}")
  endif()
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "${name}: vexal ended with status ${status}, expected the failed macro's 1:\n${err}")
  endif()
  if(NOT err MATCHES "${${name}_expect}")
    message(FATAL_ERROR "${name}: no \"${${name}_expect}\" among the messages:\n${err}")
  endif()
  if(NOT EXISTS "${dir}/rep1.rep")
    message(FATAL_ERROR "${name}: the report was not saved")
  endif()
  file(REMOVE_RECURSE "${dir}")
endforeach()
