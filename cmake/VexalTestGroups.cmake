# Run after a test program is linked (cmake -P): lists its tests and writes a
# CTest file that registers each test suite as one CTest test, or, for a
# suite of more than GROUP_SIZE tests, as that many shards of it run through
# GoogleTest's own sharding. Used by the sanitizer build, where starting a
# test program costs far more than most of its tests (the sanitizers register
# every global and check the whole heap for leaks at exit): one program start
# per group instead of one per test saves most of that build's test time.
#
# Variables: TEST_EXECUTABLE, CTEST_FILE, GROUP_SIZE, TEST_ENVIRONMENT (a list
# of NAME=value for every group), WORKING_DIR, DISCOVERY_TIMEOUT.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}\n${listing_errors}")
endif()

# A suite line is "Suite." or "Prefix/Suite.  # TypeParam = ..."; its tests
# follow indented by two spaces. Only the number of tests of each suite is
# needed: a group runs "Suite.*".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(content "# Generated from the tests of ${TEST_EXECUTABLE}\n")
foreach(suite IN LISTS suites)
  set(count ${count_${suite}})
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR shards "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(env ${TEST_ENVIRONMENT})
    if(shards EQUAL 1)
      set(name "${suite}")
    else()
      math(EXPR number "${shard} + 1")
      set(name "${suite} (${number} of ${shards})")
      list(APPEND env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${shard}")
    endif()
    string(APPEND content
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]")
    if(env)
      string(APPEND content " ENVIRONMENT [==[${env}]==]")
    endif()
    string(APPEND content ")\n")
  endforeach()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
