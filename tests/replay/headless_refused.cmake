# Runs the real program headless on start-up macros with a line that its row
# refuses: a layout of a network above "Max. vertices to draw" or without
# lines, valued core lines outside their range, layout transforms by no
# finite number or by so much that the layout would not move as one, a time
# events file of a network without time records, operands that are not read
# whole, layers without a partition, dividing values that are no numbers, a
# power the line values cannot take. Each run must say why on the error output,
# log nothing for the line and end with the status of a failed macro; the
# same macro within range ends with status 0. A run that ends at a question
# leaves no temporary file of a save it was in.
#   cmake -DVEXAL=<program> [-DVEXAL_VASTRO=<edition without vertex data>]
#         -DWORK=<scratch folder> -P headless_refused.cmake
cmake_minimum_required(VERSION 3.25)

set(names layout lineless valcoreword valcorenan rotatenan resizeinf translatefar comma layers
    dividing power wtim fits question linreg recode)
set(layout_lines "N 1 RDN \"big.net\" (10001)" "E 1 KAMADA")
set(layout_expect "If you want to draw networks of such size\nenlarge max. number of vertices to draw in Options/ReadWrite.\nCurrent max. number of vertices is 10000.")
set(lineless_lines "N 1 RDN \"bare.net\" (3)" "E 1 FRUCHT")
set(lineless_expect "There are no lines in network!")
set(valcoreword_lines "N 1 RDN \"small.net\" (3)" "C 1 VALCORES 1 0.000 1.000 avg [2] (3)")
set(valcoreword_expect "max or sum is needed instead of \"avg\"")
set(valcorenan_lines "N 1 RDN \"small.net\" (3)" "C 1 VALCORES 1 nan 1.000 max [2] (3)")
set(valcorenan_expect "A finite number is needed instead of \"nan\": Line 2: C 1 VALCORES 1 nan 1.000 max [2] (3)")
set(rotatenan_lines "N 1 RDN \"small.net\" (3)" "E 1 ROTATELAYOUT nan")
set(rotatenan_expect "A finite number is needed instead of \"nan\": Line 2: E 1 ROTATELAYOUT nan")
set(resizeinf_lines "N 1 RDN \"small.net\" (3)" "E 1 RESIZELAYOUT inf 1 1")
set(resizeinf_expect "A finite number is needed instead of \"inf\": Line 2: E 1 RESIZELAYOUT inf 1 1")
set(translatefar_lines "N 1 RDN \"placed.net\" (3)" "E 1 TRANSLATELAYOUT 1e17 0 0")
set(translatefar_expect "The layout cannot be moved so: vertices ")
set(comma_lines "N 1 RDN \"small.net\" (3)" "N 2 MULLINVAL 1 by 2,5 1 (3)")
set(comma_expect "A number is needed instead of \"2,5\": Line 2: N 2 MULLINVAL 1 by 2,5 1 (3)")
set(layers_lines "N 1 RDN \"small.net\" (3)" "E 1 LAYERSRY 0")
set(layers_expect "Line 2: E 1 LAYERSRY 0: Partition must be selected first!")
set(dividing_lines "N 1 RDN \"small.net\" (3)" "N 1 INFOLINES 1 1,5")
set(dividing_expect "A number is needed instead of \"1,5\": Line 2: N 1 INFOLINES 1 1,5")
set(power_lines "N 1 RDN \"small.net\" (3)" "N 2 POWERLINVAL 1 to 1e308 1 (3)")
set(power_expect "Line value or exponent too large!")
set(wtim_lines "N 1 RDN \"small.net\" (3)" "N 1 WTIM \"n1.tim\" (3)")
set(wtim_expect "Vertex 1 does not have valid time record!")
set(wtim_absent "n1.tim")
set(fits_lines "N 1 RDN \"small.net\" (3)" "E 1 KAMADA" "C 1 VALCORES 1 0.000 1.000 max [2] (3)")
# The line-value classes of an SVG picture are asked even in a replay: the
# run ends there with the status of an unanswered question.
set(question_lines "N 1 RDN \"small.net\" (3)" "E 1 SVG 0 0 0 0 0 \"k7.svg\" 7 0")
set(question_expect "no display to answer the question")
set(question_status 3)
set(question_absent "k7.svg" "k7.svg.~0")

# Nothing to compute, which the report says: the message says it too.
set(linreg_lines "V 1 RDV \"equal.vec\" (3)" "V 2 RDV \"equal.vec\" (3)" "V 3 LINREG 1 2 (3)")
set(linreg_expect "Linear Regression cannot be computed (the values of a vector do not vary): Line 3: V 3 LINREG 1 2 (3)")
set(recode_lines "N 1 RDN \"equal.net\" (3)" "N 2 RECODEN 1 1 \"#2\" (3)")
set(recode_expect "All line values are equal, there are no intervals: Line 2: N 2 RECODEN 1 1 \"#2\" (3)")

if(VEXAL_VASTRO)
  # The edition without vertex data has no layouts: the line says so.
  list(APPEND names vastro)
  set(vastro_lines "N 1 RDN \"small.net\" (3)" "E 1 KAMADA")
  set(vastro_expect "Network with vertex records needed!")
  set(vastro_program "${VEXAL_VASTRO}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/startup_macro.cmake)
foreach(name ${names})
  set(dir "${WORK}/${name}")
  startup_macro_folder("${dir}" ${${name}_lines})
  file(WRITE "${dir}/big.net" "*Vertices 10001\n*Arcs\n1 2\n")
  file(WRITE "${dir}/small.net" "*Vertices 3\n*Arcs\n1 2 1.5\n2 3 2\n")
  file(WRITE "${dir}/bare.net" "*Vertices 3\n")
  file(WRITE "${dir}/equal.net" "*Vertices 3\n*Arcs\n1 2 2\n2 3 2\n")
  file(WRITE "${dir}/equal.vec" "*Vertices 3\n1\n1\n1\n")
  file(WRITE "${dir}/placed.net" "*Vertices 3\n1 \"a\" 0.1 0.2 0.5\n2 \"b\" 0.7 0.3 0.5\n3 \"c\" 0.4 0.9 0.5\n")
  set(program "${VEXAL}")
  if(${name}_program)
    set(program "${${name}_program}")
  endif()
  execute_process(COMMAND "${program}" WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status
                  ERROR_VARIABLE err TIMEOUT 120)
  file(STRINGS "${dir}/log1.log" log)
  if(name STREQUAL "fits")
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: vexal ended with status ${status}, expected 0:\n${err}")
    endif()
    foreach(line ${fits_lines})
      if(NOT "${line}" IN_LIST log)
        message(FATAL_ERROR "${name}: \"${line}\" is not in log1.log")
      endif()
    endforeach()
    continue()
  endif()
  set(expected_status 1)
  if(DEFINED ${name}_status)
    set(expected_status ${${name}_status})
  endif()
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${name}: vexal ended with status ${status}, expected ${expected_status}:\n${err}")
  endif()
  string(FIND "${err}" "${${name}_expect}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${${name}_expect}\" among the messages:\n${err}")
  endif()
  list(GET ${name}_lines -1 refused)
  if("${refused}" IN_LIST log)
    message(FATAL_ERROR "${name}: the refused line \"${refused}\" was logged")
  endif()
  foreach(absent ${${name}_absent})
    if(EXISTS "${dir}/${absent}")
      message(FATAL_ERROR "${name}: the run left ${absent}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${dir}")
endforeach()
