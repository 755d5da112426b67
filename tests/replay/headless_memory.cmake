# Runs the real program headless under an address space limit on start-up
# macros whose commands need more memory than the limit leaves: reading a
# network, random networks, transposing, multiplying, a layout and a
# picture. Each run must say so ("... does not fit in memory ...", "Not
# enough memory ...") and end by itself with the status of a failed macro,
# never by a signal.
# Then, under a data limit, a command that writes three million report lines
# while the network and its search hold most of the memory (the signed
# partitioning of a random network of a million vertices): the report window
# must take none of the last memory, the run ends with the program's message
# or with the macro's results, never by a signal, and the saved report holds
# every line, far more than the window shows.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> [-DSANITIZED=ON] -P headless_memory.cmake
cmake_minimum_required(VERSION 3.25)
if(SANITIZED)
  message("Skipped: an address space or data limit does not go with the address sanitizer")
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
# A ring: one component, so the layout needs the solver's some tens of
# vectors of its size (over a gigabyte).
set(layout_lines "N 1 SMALLWORLD [3000000, 1, 0.000] (3000000)" "E 1 EIGEN 1 2 3 n 0")
set(layout_expect "Not enough memory for the eigenvectors of 3000000 vertices!")
set(picture_lines "N 1 RNDNFF [1000000] (5000000)" "E 1 EPS 0 0 0 0 0 \"pic.eps\"")
set(picture_expect "(The picture does not fit in memory: 5000000 vertices|Not enough memory to run Line 2: E 1 EPS)")

include(${CMAKE_CURRENT_LIST_DIR}/startup_macro.cmake)
foreach(name ${names})
  set(dir "${WORK}/${name}")
  startup_macro_folder("${dir}" ${${name}_lines})
  file(WRITE "${dir}/huge.net" "*Vertices 20000000\n*Arcs\n1 2\n")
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

# The report window when the memory runs out.
set(limit_kb 1000000)
set(dir "${WORK}/balance")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/small.net" "*Vertices 6\n*Arcs\n1 2\n2 3\n")
file(WRITE "${dir}/vexal.log"
     "N 1 RDN \"small.net\" (6)\n"
     "N 2 RNDNFF [3000000] (1000000)\n"
     "C 1 RANDOMC 200000 (1000000)\n"
     "C 2 BALANCE 2 1 [2 0.500 0 1 0 0] (1000000)\n"
     "C 2 COMP 1 [2] [1] (6)\n"
     "EXIT\n")
execute_process(COMMAND /bin/sh -c "ulimit -d ${limit_kb} && exec \"$0\"" "${VEXAL}"
                WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 400)
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "report: vexal ended by \"${status}\":\n${err}")
endif()
if(status EQUAL 1)
  if(NOT err MATCHES "Not enough memory to run Line 4: C 2 BALANCE")
    message(FATAL_ERROR "report: status 1 without the message of the partitioning:\n${err}")
  endif()
  set(last_line "Macro stopped at Line 4: C 2 BALANCE")
elseif(status EQUAL 0)
  set(last_line "Strong Components")
else()
  message(FATAL_ERROR "report: vexal ended with status ${status}:\n${err}")
endif()

# The report: the partitioning's listing of the lines in error (all but a
# few of the three million: the classes are small), and the last block
# after it, written whole.
set(report "${dir}/rep1.rep")
if(NOT EXISTS "${report}")
  message(FATAL_ERROR "report: the report was not saved:\n${err}")
endif()
execute_process(COMMAND grep -c -E "^ +-?[0-9]+\\.[0-9]+ : *[0-9]+\\.[0-9]+\r?$" "${report}"
                OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed GREATER 2900000)
  message(FATAL_ERROR "report: the report lists ${listed} lines in error, not the partitioning's millions")
endif()
file(SIZE "${report}" size)
math(EXPR from "${size} - 2000")
file(READ "${report}" tail OFFSET ${from})
file(READ "${report}" ending OFFSET ${from} HEX)
if(NOT tail MATCHES "${last_line}" OR NOT ending MATCHES "0d0a$")
  message(FATAL_ERROR "report: the report does not end with its last block (\"${last_line}\"):\n${tail}")
endif()
file(REMOVE_RECURSE "${dir}")
