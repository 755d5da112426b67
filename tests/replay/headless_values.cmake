# Runs the real program headless on start-up macros that make values a file
# holds in its own spelling (infinities) and read that file again: each run
# must end with status 0 and the file written again from what was read must
# be the same. A refused export must fail the run with its message.
#   cmake -DVEXAL=<program> -DWORK=<scratch folder> -P headless_values.cmake
cmake_minimum_required(VERSION 3.25)

# name, lines, then the files that must equal each other (first, second) and
# a text the first must hold.
set(names vector lines project)
set(vector_lines "V 1 RDV \"ok.vec\" (3)" "V 1 MUL1VEC 1 by 1e308 (3)" "V 2 MUL1VEC 2 by 10 (3)"
                 "V 3 WV \"m.vec\" 0 (3)" "V 4 RDV \"m.vec\" (3)" "V 4 WV \"m2.vec\" 0 (3)")
set(vector_files m.vec m2.vec)
set(vector_holds "+Inf")
set(lines_lines "N 1 RDN \"small.net\" (3)" "N 1 MULLINVAL 1 by 1e308 0 (3)"
                "N 1 MULLINVAL 1 by 10 0 (3)" "N 1 WN \"inf.net\" 0 (3)" "N 2 RDN \"inf.net\" (3)"
                "N 2 WN \"inf2.net\" 0 (3)")
set(lines_files inf.net inf2.net)
set(lines_holds " 1 2 +Inf \n")
set(project_lines "V 1 RDV \"ok.vec\" (3)" "V 1 MUL1VEC 1 by 1e308 (3)" "V 2 MUL1VEC 2 by 10 (3)"
                  "N 9999 WRVXP \"inf.vxp\"" "N 9999 RDVXP \"inf.vxp\"" "N 9999 WRVXP \"inf2.vxp\"")
set(project_files inf.vxp inf2.vxp)
set(project_holds "+Inf")

# An SPSS export that must refuse a value (NaN) fails the run with status 1
# and writes no syntax file; one that it can write ends with status 0 and
# leaves the file for use by hand, SPSS not being found.
set(spss_refused_lines "V 1 RDV \"nan.vec\" (3)" "V 1 WRITESPSSVECPAR spss")
set(spss_refused_expect "SPSS cannot read the value Nan of vertex 2 in vector 1 as it is. Nothing was sent to SPSS.")
set(spss_written_lines "V 1 RDV \"ok.vec\" (3)" "V 1 WRITESPSSVECPAR spss")

include(${CMAKE_CURRENT_LIST_DIR}/startup_macro.cmake)

# Runs the lines of `name` in a folder of their own with the input files;
# `dir`, `status` and `err` are set for the caller.
macro(run_case name)
  set(dir "${WORK}/${name}")
  startup_macro_folder("${dir}" ${${name}_lines})
  file(WRITE "${dir}/ok.vec" "*Vertices 3\n1\n2\n3\n")
  file(WRITE "${dir}/nan.vec" "*Vertices 3\n1\nNan\n3\n")
  file(WRITE "${dir}/small.net" "*Vertices 3\n*Arcs\n1 2 1.5\n2 3 2\n")
  execute_process(COMMAND "${VEXAL}" WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status
                  ERROR_VARIABLE err TIMEOUT 120)
endmacro()

run_case(spss_refused)
if(NOT status EQUAL 1 OR EXISTS "${dir}/VexalSPSS.sps")
  message(FATAL_ERROR "spss_refused: vexal ended with status ${status}, expected 1 and no syntax file:\n${err}")
endif()
string(FIND "${err}" "${spss_refused_expect}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "spss_refused: no \"${spss_refused_expect}\" among the messages:\n${err}")
endif()
run_case(spss_written)
if(NOT status EQUAL 0 OR NOT EXISTS "${dir}/VexalSPSS.sps")
  message(FATAL_ERROR "spss_written: vexal ended with status ${status}, expected 0 and the syntax file:\n${err}")
endif()

foreach(name ${names})
  run_case(${name})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: vexal ended with status ${status}, expected 0:\n${err}")
  endif()
  list(GET ${name}_files 0 first)
  list(GET ${name}_files 1 second)
  file(READ "${dir}/${first}" a)
  file(READ "${dir}/${second}" b)
  string(REPLACE "\r" "" a "${a}")
  string(REPLACE "  " " " a "${a}")
  string(FIND "${a}" "${${name}_holds}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: ${first} does not hold \"${${name}_holds}\":\n${a}")
  endif()
  file(READ "${dir}/${first}" a)
  if(name STREQUAL "project")
    # Reading a project adds its objects to those of the session: the
    # second file holds them after the first ones.
    string(LENGTH "${a}" la)
    string(LENGTH "${b}" lb)
    math(EXPR from "${lb} - ${la}")
    if(from GREATER_EQUAL 0)
      string(SUBSTRING "${b}" ${from} -1 b)
    endif()
  endif()
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${name}: ${second}, written from what was read, differs from ${first}:\n${a}\n---\n${b}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
