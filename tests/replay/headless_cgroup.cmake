# Runs the real program headless inside a control group with a memory limit
# (a container's, a systemd slice's), where an allocation beyond the limit
# does not fail but has the kernel end the process. Each start-up macro
# makes an input that fits and then runs a command whose result does not:
# the program must end with that command's message and the status of a
# failed macro, or with its result, never by a signal or the kernel's
# out-of-memory killer. The group is made inside the test's own group
# (memory controller of version 1 or 2) and removed afterwards; without root
# or a writable controller the test is skipped with the reason.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> [-DSANITIZED=ON] -P headless_cgroup.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/memory_group.cmake)
if(memory_group_missing)
  message("Skipped: ${memory_group_missing}")
  return()
endif()

# name, limit in MB, macro lines. The first three are the macros of a report
# of programs killed under a 1200 MB limit.
set(cases
  "multiply|1200|N 1 RDN \"small.net\" (6)|N 2 RNDNFF [2000000] (200000)|N 3 MULTIPLYNET 2 2 1 (200000)"
  "picture|1200|N 1 RDN \"small.net\" (6)|N 2 RNDNFF [3000000] (1000000)|E 2 EPS 0 0 0 0 0 \"pic.eps\""
  "dissimilarities|1200|N 1 RDN \"small.net\" (6)|N 2 RNDNFF [30000] (8000)|C 1 CONSTANTC 1 (8000)|S 1 MCLS 1 [1] (8000)|N 3 DISS 2 1 [2 0 FALSE FALSE FALSE FALSE 1] (8000)"
  "read|300|N 1 RDN \"matrix.net\" (4000)"
  "random|300|N 1 RNDNFF [15000000] (100000)"
  "transpose|300|N 1 RNDNFF [4000000] (600000)|N 2 TRAN 1 (600000)|N 3 TRAN 1 (600000)"
  "multiply_small|300|N 1 RNDNFF [500000] (50000)|N 2 MULTIPLYNET 1 1 1 (50000)"
  "shrink|300|N 1 RNDNFF [4000000] (600000)|C 1 RANDOMC 300000 (600000)|N 2 SHR 1 1 [1 ,0,1] (600000)"
  "geodesics|300|N 1 RNDNFF [20000] (5000)|N 2 GEODES 1 (5000)"
  "dissimilarities_small|300|N 1 RNDNFF [15000] (4000)|C 1 CONSTANTC 1 (4000)|S 1 MCLS 1 [1] (4000)|N 2 DISS 1 1 [2 0 FALSE FALSE FALSE FALSE 1] (4000)"
  "hierarchical|300|N 1 RNDNFF [1000] (7000)|H 1 HIERCL 1 5 1 \"tree.eps\" (7000)"
  "kamada_kawai|300|N 1 RNDNFF [30000] (10000)|E 1 KAMADA"
  "fruchterman_reingold|300|N 1 RNDNFF [4000000] (600000)|E 1 FRUCHT"
  "eigenvectors|300|N 1 RNDNFF [4000000] (600000)|E 1 EIGEN 1 2 3 n 0"
  "eps|300|N 1 RNDNFF [1000000] (300000)|E 1 EPS 0 0 0 0 0 \"pic.eps\""
  "svg|300|N 1 RNDNFF [100000] (30000)|E 1 SVG 0 0 0 0 0 \"pic.svg\" 1 0"
  "vrml|300|N 1 RNDNFF [1000000] (300000)|E 1 VRML 0 0 0 \"scene.wrl\" 1.000 2.000"
  "project|300|N 1 RNDNFF [4000000] (600000)|N 9999 WRVXP \"all.vxp\""
  "balance|300|N 1 RNDNFF [3000000] (600000)|C 1 RANDOMC 200000 (600000)|C 2 BALANCE 1 1 [2 0.500 0 1 0 0] (600000)"
  "signed_blockmodel|300|N 1 RNDNFF [300000] (20000)|C 1 RANDOMC 20 (20000)|C 2 BALANCE1M 1 1 [2 0.500 1 1 0 0.01000] (20000)")
set(memory_messages "(not fit in memory|Not enough memory)")

# A matrix of ones: a small file of many lines.
file(MAKE_DIRECTORY "${WORK}")
set(matrix "${WORK}/matrix.net")
string(REPEAT "1 " 4000 row)
string(REPEAT "${row}\n" 100 rows)
file(WRITE "${matrix}" "*Vertices 4000\n*Matrix\n")
foreach(k RANGE 1 40)
  file(APPEND "${matrix}" "${rows}")
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name limit_mb)
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/small.net" "*Vertices 6\n*Arcs\n1 2\n2 3\n3 4\n4 5\n5 6\n6 1\n")
  file(CREATE_LINK "${matrix}" "${dir}/matrix.net" SYMBOLIC)
  # The layouts are to meet the memory's limit, not "Max. vertices to draw".
  file(WRITE "${dir}/vexal.ini" "Form9.Maskedit1.Text   10000000\n")
  list(JOIN fields "\n" macro)
  file(WRITE "${dir}/vexal.log" "${macro}\nEXIT\n")
  math(EXPR limit "${limit_mb} * 1048576")
  run_in_memory_group("${dir}" ${limit} 0 status err kills)
  set(outcome "status ${status}")
  if(err MATCHES "[^\n]*${memory_messages}[^\n]*")
    string(APPEND outcome ": ${CMAKE_MATCH_0}")
  endif()
  message("${name} under ${limit_mb} MB: ${outcome}")
  if(NOT status MATCHES "^[0-9]+$" OR NOT kills MATCHES "^(oom_kill 0)?$")
    list(APPEND failures "${name}: ended by \"${status}\" (${kills}):\n${err}")
  elseif(status EQUAL 1 AND NOT err MATCHES "${memory_messages}")
    list(APPEND failures "${name}: the failed macro says nothing of memory:\n${err}")
  elseif(NOT status MATCHES "^[01]$" OR NOT EXISTS "${dir}/rep1.rep")
    list(APPEND failures "${name}: ended with status ${status} (the report saved: ${dir}/rep1.rep):\n${err}")
  else()
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
file(REMOVE "${matrix}")
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
