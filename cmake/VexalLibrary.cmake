# Headers precompiled with VEXAL_PCH: the standard library headers that most
# files include, GoogleTest for the test programs and the common Qt Widgets
# headers for the Qt targets.
set(VEXAL_PCH_STD <algorithm> <array> <charconv> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
    <filesystem> <functional> <limits> <map> <memory> <optional> <set> <string> <string_view>
    <unordered_map> <utility> <vector>)
set(VEXAL_PCH_TEST <gtest/gtest.h> <fstream> <random> <sstream>)
set(VEXAL_PCH_QT <QAction> <QApplication> <QCheckBox> <QGroupBox> <QLabel> <QLineEdit>
    <QListWidget> <QMenu> <QMenuBar> <QPlainTextEdit> <QPushButton> <QVBoxLayout> <QWidget>)

# Gives <target> the precompiled headers of its kind (lib, qt, test, qttest).
# The libraries of one kind are compiled with the same flags, so the first of
# each kind makes the precompiled header and the others reuse it. Each test
# program makes its own: the compiler refuses a precompiled header made under
# another VEXAL_TEST_DATA, and the Qt test programs differ in their Qt modules.
function(vexal_precompile target kind)
  if(NOT VEXAL_PCH)
    return()
  endif()
  set(headers ${VEXAL_PCH_STD})
  if(kind MATCHES "test")
    list(APPEND headers ${VEXAL_PCH_TEST})
  endif()
  if(kind MATCHES "qt")
    list(APPEND headers ${VEXAL_PCH_QT})
  endif()
  get_property(owner GLOBAL PROPERTY VEXAL_PCH_OWNER_${kind})
  if(owner AND NOT kind MATCHES "test")
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY VEXAL_PCH_OWNER_${kind} ${target})
  endif()
endfunction()

# Compiles <target> in unity batches when VEXAL_UNITY is on. Batches of eight
# keep two cores busy on the smaller targets and keep a batch's recompile
# short. The sources named after the target define at file level a name that
# another source of the target defines too (a helper of the same name in an
# anonymous namespace, a test fixture), so a batch holding both would not
# compile: they are compiled on their own.
function(vexal_unity target)
  if(NOT VEXAL_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(src IN LISTS ARGN)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# One library per subsystem folder: every .cpp directly in src/<name>/ is part
# of the Qt-free library vexal_<name>; every .cpp in src/<name>/ui/ goes into
# the Qt library vexal_<name>_ui, built only when Qt is on.
function(vexal_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS;APART" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(vexal_${name} STATIC ${srcs})
  else()
    add_library(vexal_${name} INTERFACE)
  endif()
  if(srcs)
    target_include_directories(vexal_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vexal_${name} PUBLIC ${ARG_DEPS})
    vexal_precompile(vexal_${name} lib)
    vexal_unity(vexal_${name} ${ARG_APART})
    # Under the sanitizers the tests spend their time in these libraries: -Og
    # runs them much faster than -O0, compiles about as fast as -O0 with full
    # debugging information did, and keeps every check of the sanitizers (the
    # test programs' own code stays at -O0).
    if(VEXAL_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
      target_compile_options(vexal_${name} PRIVATE -Og)
    endif()
  else()
    target_include_directories(vexal_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vexal_${name} INTERFACE ${ARG_DEPS})
  endif()
  if(VEXAL_WITH_QT)
    file(GLOB ui_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    if(ui_srcs)
      add_library(vexal_${name}_ui STATIC ${ui_srcs})
      target_include_directories(vexal_${name}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
      target_link_libraries(vexal_${name}_ui PUBLIC vexal_${name} ${ARG_UI_DEPS} Qt6::Widgets)
      vexal_precompile(vexal_${name}_ui qt)
      vexal_unity(vexal_${name}_ui)
    endif()
  endif()
endfunction()

# Tests of one folder: tests/<name>/*_test.cpp become one executable.
function(vexal_tests name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;APART" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Every test program watches the keywords its workers log (logged_keywords_env.cpp).
  add_executable(${name}_tests ${srcs} ${CMAKE_CURRENT_SOURCE_DIR}/common/logged_keywords_env.cpp)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} vexal_core GTest::gtest GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name}_tests PRIVATE VEXAL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${name}/data")
  # The test programs' own code (cases, fixtures, checks) takes little of
  # their running time, which goes into the libraries with the build type's
  # flags; at -O1 their large test bodies compile in two thirds of the time
  # that -O3 takes.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${name}_tests PRIVATE -O1)
  endif()
  vexal_unity(${name}_tests ${ARG_APART})
  # A position-independent program under the sanitizers starts with millions
  # of relocations (their tables of globals): linked at a fixed address, a
  # test program starts in half the time.
  if(VEXAL_SANITIZE)
    target_link_options(${name}_tests PRIVATE -no-pie)
  endif()
  if(ARG_QT)
    vexal_precompile(${name}_tests qttest)
  else()
    vexal_precompile(${name}_tests test)
  endif()
  if(ARG_QT)
    vexal_register_tests(${name}_tests "QT_QPA_PLATFORM=offscreen")
  else()
    vexal_register_tests(${name}_tests "")
  endif()
endfunction()

# Registers the tests of <target> with CTest once it is linked: one CTest test
# per test (GoogleTest's discovery), or with VEXAL_TEST_GROUPS one per suite
# or part of a large suite (cmake/VexalTestGroups.cmake says why).
function(vexal_register_tests target environment)
  if(NOT VEXAL_TEST_GROUPS)
    if(environment)
      gtest_discover_tests(${target} PROPERTIES ENVIRONMENT "${environment}" DISCOVERY_TIMEOUT 60)
    else()
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
    endif()
    return()
  endif()
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "CTEST_FILE=${tests_file}"
            -D "GROUP_SIZE=${VEXAL_TEST_GROUP_SIZE}"
            -D "TEST_ENVIRONMENT=${environment}"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "DISCOVERY_TIMEOUT=60"
            -P "${PROJECT_SOURCE_DIR}/cmake/VexalTestGroups.cmake"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
