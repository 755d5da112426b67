# Runs the real program headless under a data limit on a start-up macro whose
# command writes three million report lines while the network and its
# search hold most of the memory (the signed partitioning of a random network
# of a million vertices). The report window must take none of the last
# memory: the run ends by itself with the program's message and the status
# of a failed macro, or with the macro's results, never by a signal; and the
# saved report holds every line, far more than the window shows.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> [-DSANITIZED=ON] -P headless_report_memory.cmake
cmake_minimum_required(VERSION 3.25)
if(SANITIZED)
  message("Skipped: a data limit does not go with the address sanitizer")
  return()
endif()
set(limit_kb 1000000)

set(ENV{QT_QPA_PLATFORM} offscreen)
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
  message(FATAL_ERROR "vexal ended by \"${status}\":\n${err}")
endif()
if(status EQUAL 1)
  if(NOT err MATCHES "Not enough memory to run Line 4: C 2 BALANCE")
    message(FATAL_ERROR "status 1 without the message of the partitioning:\n${err}")
  endif()
  set(last_line "Macro stopped at Line 4: C 2 BALANCE")
elseif(status EQUAL 0)
  set(last_line "Strong Components")
else()
  message(FATAL_ERROR "vexal ended with status ${status}:\n${err}")
endif()

# The report: the partitioning's listing of the lines in error (all but a
# few of the three million: the classes are small), and the last block
# after it, written whole.
set(report "${dir}/rep1.rep")
if(NOT EXISTS "${report}")
  message(FATAL_ERROR "the report was not saved:\n${err}")
endif()
execute_process(COMMAND grep -c -E "^ +-?[0-9]+\\.[0-9]+ : *[0-9]+\\.[0-9]+\r?$" "${report}"
                OUTPUT_VARIABLE listed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT listed GREATER 2900000)
  message(FATAL_ERROR "the report lists ${listed} lines in error, not the partitioning's millions")
endif()
file(SIZE "${report}" size)
math(EXPR from "${size} - 2000")
file(READ "${report}" tail OFFSET ${from})
file(READ "${report}" ending OFFSET ${from} HEX)
if(NOT tail MATCHES "${last_line}" OR NOT ending MATCHES "0d0a$")
  message(FATAL_ERROR "the report does not end with its last block (\"${last_line}\"):\n${tail}")
endif()
file(REMOVE_RECURSE "${dir}")
