# Runs the real program headless inside a control group with a memory limit
# (a container's, a systemd slice's), where an allocation beyond the limit
# does not fail but has the kernel end the process. Each start-up macro
# makes an input that fits and then runs a command whose result does not:
# the program must end with that command's message and the status of a
# failed macro, or with its result, never by a signal or the kernel's
# out-of-memory killer. The group is made inside the test's own group
# (memory controller of version 1 or 2) and removed afterwards; without root
# or a writable controller the test is skipped with the reason. With
# -DSET=folders the cases run in folders kept in memory (tmpfs) instead.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> [-DSANITIZED=ON] [-DSET=folders] -P headless_cgroup.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/memory_group.cmake)
if(memory_group_missing)
  message("Skipped: ${memory_group_missing}")
  return()
endif()

# name, limit in MB, macro lines. The first three are the macros of a report
# of programs killed under a 1200 MB limit. Lines beginning with "@" set the
# case up instead: "@tmpfs" runs it in a folder on a file system kept in
# memory (tmpfs, mounted for it), whose files are charged to the group and
# cannot be dropped; "@ballast <MB>" has a file of that size written there
# from inside the group first; "@ini <line>" adds a line to the settings;
# "@expect written <file>" and "@expect refused <file>" ask for that
# outcome: the file written (status 0), or the memory's message (status 1)
# with neither the file nor anything half-written left.
set(memory_cases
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
# A picture of 3000 lines in a folder kept in memory: 128 MB, as its line
# labels break into a thousand pieces each (labels.net, 9 MB; the network is
# above "Max. vertices to draw", so it is not painted and the program holds
# little beside the picture). Written once it fits beside the program; a
# second copy of its body (a scratch file of the body made before the
# header) would not. Beside 60 MB of other files there it does not fit.
#
# The files of objects and projects there: a network of 6,000,000 lines
# (about 200 MB as a file) beside the network itself in 450 MB, a project of
# it, a vector of 20,000,000 values (220 MB) in 300 MB, a partition of
# 30,000,000 (250 MB) in 300 MB are refused at once with the memory's message,
# leaving no file; the network's file in 900 MB is written whole. A picture
# of 1,500,000 lines as SVG (550 MB) fits beside its network in 1000 MB, by
# an estimate close to the file, and is written.
set(folder_cases
  "svg_fits_in_memory|1000|@tmpfs|@expect written pic.svg|N 1 RNDNFF [1500000] (400000)|E 1 SVG 0 0 0 0 0 \"pic.svg\" 1 0"
  "network_file_in_memory|450|@tmpfs|@expect refused out.net|N 1 RNDNFF [6000000] (1500000)|N 1 WN \"out.net\" 0 (1500000)"
  "network_file_fits_in_memory|900|@tmpfs|@expect written out.net|N 1 RNDNFF [6000000] (1500000)|N 1 WN \"out.net\" 0 (1500000)"
  "project_in_memory|450|@tmpfs|@expect refused all.vxp|N 1 RNDNFF [6000000] (1500000)|N 9999 WRVXP \"all.vxp\""
  "vector_file_in_memory|300|@tmpfs|@expect refused v.vec|V 1 CONSTANTVEC 1.2345678 (20000000)|V 1 WV \"v.vec\" 0 (20000000)"
  "partition_file_in_memory|300|@tmpfs|@expect refused c.clu|C 1 RANDOMC 200000 (30000000)|C 1 WC \"c.clu\" (30000000)"
  "picture_in_memory|200|@tmpfs|@ini Form9.Maskedit1.Text   100|@ini Form8.withLabels1|@expect written pic.eps|N 1 RDN \"labels.net\" (1000)|E 1 EPS 0 0 0 0 0 \"pic.eps\""
  "picture_beside_files_in_memory|200|@tmpfs|@ballast 60|@ini Form9.Maskedit1.Text   100|@ini Form8.withLabels1|@expect refused pic.eps|N 1 RDN \"labels.net\" (1000)|E 1 EPS 0 0 0 0 0 \"pic.eps\"")
if(SET STREQUAL "folders")
  set(cases ${folder_cases})
else()
  set(cases ${memory_cases})
endif()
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
# 1000 vertices and 3000 arcs, each labelled by a thousand "\n" (a line
# label's line breaks), one piece of the picture's text each.
set(labels "${WORK}/labels.net")
string(REPEAT "\\n" 1000 label)
set(text "*Vertices 1000\n")
foreach(v RANGE 1 1000)
  math(EXPR x "(${v} * 37) % 1000")
  math(EXPR y "(${v} * 91) % 1000")
  string(APPEND text "${v} \"v${v}\" 0.${x} 0.${y} 0.5\n")
endforeach()
file(WRITE "${labels}" "${text}*Arcs\n")
foreach(d RANGE 1 3)
  set(block "")
  foreach(a RANGE 1 1000)
    math(EXPR b "(${a} + ${d} - 1) % 1000 + 1")
    string(APPEND block "${a} ${b} 1 l \"@\"\n")
  endforeach()
  string(REPLACE "@" "${label}" block "${block}")
  file(APPEND "${labels}" "${block}")
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(POP_FRONT fields name limit_mb)
  set(dir "${WORK}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  set(in_memory FALSE)
  set(passed FALSE)
  set(ballast_mb 0)
  set(ini "")
  set(expect "")
  set(expected_file "")
  while(fields MATCHES "^@")
    list(POP_FRONT fields setting)
    if(setting STREQUAL "@tmpfs")
      set(in_memory TRUE)
    elseif(setting MATCHES "^@ballast ([0-9]+)$")
      set(ballast_mb ${CMAKE_MATCH_1})
    elseif(setting MATCHES "^@ini (.*)$")
      string(APPEND ini "${CMAKE_MATCH_1}\n")
    elseif(setting MATCHES "^@expect (written|refused) (.*)$")
      set(expect ${CMAKE_MATCH_1})
      set(expected_file "${CMAKE_MATCH_2}")
    endif()
  endwhile()
  if(in_memory)
    execute_process(COMMAND mount -t tmpfs -o size=2g tmpfs "${dir}" RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
      message("Skipped: no tmpfs may be mounted here: ${why}")
      return()
    endif()
  endif()
  file(WRITE "${dir}/small.net" "*Vertices 6\n*Arcs\n1 2\n2 3\n3 4\n4 5\n5 6\n6 1\n")
  file(CREATE_LINK "${matrix}" "${dir}/matrix.net" SYMBOLIC)
  file(CREATE_LINK "${labels}" "${dir}/labels.net" SYMBOLIC)
  # The layouts are to meet the memory's limit, not "Max. vertices to draw"
  # (unless the case says otherwise).
  if(NOT ini MATCHES "Form9.Maskedit1.Text")
    string(PREPEND ini "Form9.Maskedit1.Text   10000000\n")
  endif()
  file(WRITE "${dir}/vexal.ini" "${ini}")
  list(JOIN fields "\n" macro)
  file(WRITE "${dir}/vexal.log" "${macro}\nEXIT\n")
  math(EXPR limit "${limit_mb} * 1048576")
  run_in_memory_group("${dir}" ${limit} 0 status err kills ${ballast_mb})
  set(outcome "status ${status}")
  if(err MATCHES "[^\n]*${memory_messages}[^\n]*")
    string(APPEND outcome ": ${CMAKE_MATCH_0}")
  endif()
  message("${name} under ${limit_mb} MB: ${outcome}")
  set(left "")
  if(expect)
    file(GLOB left RELATIVE "${dir}" "${dir}/${expected_file}*" "${dir}/tmpeps.tmp")
  endif()
  if(NOT status MATCHES "^[0-9]+$" OR NOT kills MATCHES "^(oom_kill 0)?$")
    list(APPEND failures "${name}: ended by \"${status}\" (${kills}):\n${err}")
  elseif(status EQUAL 1 AND NOT err MATCHES "${memory_messages}")
    list(APPEND failures "${name}: the failed macro says nothing of memory:\n${err}")
  elseif(NOT status MATCHES "^[01]$" OR NOT EXISTS "${dir}/rep1.rep")
    list(APPEND failures "${name}: ended with status ${status} (the report saved: ${dir}/rep1.rep):\n${err}")
  elseif(expect STREQUAL "written" AND (NOT status EQUAL 0 OR NOT left STREQUAL expected_file))
    list(APPEND failures "${name}: ${expected_file} not written alone (status ${status}, files: ${left}):\n${err}")
  elseif(expect STREQUAL "refused" AND (NOT status EQUAL 1 OR left))
    list(APPEND failures "${name}: ${expected_file} not refused cleanly (status ${status}, files: ${left}):\n${err}")
  else()
    set(passed TRUE)
  endif()
  if(in_memory)
    execute_process(COMMAND umount "${dir}")
  endif()
  if(passed)
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
file(REMOVE "${matrix}" "${labels}")
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
