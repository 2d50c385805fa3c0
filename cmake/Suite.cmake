# Build helpers shared by every module.
#
# The built tree mirrors an installation: each program in a folder of its own
# (suite/start/start, suite/varo4/varo4 ...) and the shared libraries in suite/lib,
# found through the rpath, so that programs find each other by sibling folder.

set(ULDRA_SUITE_DIR ${CMAKE_BINARY_DIR}/suite)
if(ULDRA_FUZZ)
  file(REMOVE ${CMAKE_BINARY_DIR}/fuzz-targets.txt.new)
endif()
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ULDRA_SUITE_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")

# The interpreter the fixture-writing scripts (scripts/make-*) run under, resolved once
# here: a python3 found on PATH may be a launcher that starts a shell and searches PATH
# for the real interpreter on every start (about a second each on a busy machine, and a
# test program writes its fixtures dozens of times). Test programs that start those
# scripts name it with suite_tests_python().
find_program(ULDRA_PYTHON_ON_PATH python3)
if(ULDRA_PYTHON_ON_PATH)
  execute_process(COMMAND ${ULDRA_PYTHON_ON_PATH} -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE ULDRA_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT EXISTS "${ULDRA_PYTHON}")
    set(ULDRA_PYTHON ${ULDRA_PYTHON_ON_PATH})
  endif()
else()
  set(ULDRA_PYTHON python3)
endif()
function(suite_tests_python)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      target_compile_definitions(${t} PRIVATE ULDRA_PYTHON="${ULDRA_PYTHON}")
    endif()
  endforeach()
endfunction()

# What ./run builds: the programs, the libraries and the data an installation holds, not
# the tests (target "programs"; ./test builds everything).
function(suite_run_target name)
  set_property(GLOBAL APPEND PROPERTY ULDRA_RUN_TARGETS ${name})
endfunction()

# Suite code holds its text as Shift-JIS: sources are UTF-8, literals become CP932.
# clang (the fuzz configuration) has no CP932 execution character set: there such a target
# is compiled from a copy of the sources whose literals hold their CP932 bytes as escapes
# (cmake/cp932_literals.py, made below <build>/cp932 by suite_fuzz_finish), so that the
# fuzzed code meets the bytes the product's own build gives it.
function(suite_code target)
  if(ULDRA_FUZZ)
    set_property(TARGET ${target} PROPERTY ULDRA_CP932_LITERALS ON)
    return()
  endif()
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=CP932)
endfunction()

# A shared library of the suite: suite_library(name SOURCES ... [LIBS ...] [PLAIN])
# PLAIN keeps the execution character set UTF-8 (platform code).
function(suite_library name)
  cmake_parse_arguments(A "PLAIN" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  # The built tree is laid out as an installation, so the install rpath serves both; a
  # build rpath would be padded with an empty entry (room for the install rewrite), and an
  # empty entry makes the loader look for every library in the current folder first.
  set_target_properties(${name} PROPERTIES
    INSTALL_RPATH "$ORIGIN"
    BUILD_WITH_INSTALL_RPATH ON)
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  if(NOT A_PLAIN)
    suite_code(${name})
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION lib)
  suite_run_target(${name})
endfunction()

# A program of the suite in its own sibling folder: suite_program(target FOLDER dir SOURCES ... LIBS ...)
function(suite_program name)
  cmake_parse_arguments(A "PLAIN" "FOLDER;OUTPUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_FOLDER)
    set(A_FOLDER ${name})
  endif()
  add_executable(${name} ${A_SOURCES})
  if(A_OUTPUT)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT})
  endif()
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ULDRA_SUITE_DIR}/${A_FOLDER}
    INSTALL_RPATH "$ORIGIN/../lib"
    BUILD_WITH_INSTALL_RPATH ON)  # as for the libraries
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  if(NOT A_PLAIN)
    suite_code(${name})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${A_FOLDER})
  suite_run_target(${name})
endfunction()

# Tests: every *_test.cpp in DIR becomes its own executable and ctest entry, so that
# one module's tests never wait on another's. Each test program has a window registry
# and an atom table of its own, apart from the user's running programs and other tests,
# and the programs its tests start write their output to a log there
# (test-run/<program>/, moved by $ULDRA_TEST_RUN_ROOT: see testsupport/testrun.cpp).
# suite_tests(DIR d LIBS ... [PLAIN])
function(suite_tests)
  cmake_parse_arguments(A "PLAIN" "DIR;PREFIX" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${A_DIR}/*_test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    set(exe ${A_PREFIX}${stem})
    add_executable(${exe} ${src} $<TARGET_OBJECTS:uldra_testrun>)
    target_link_libraries(${exe} PRIVATE ${A_LIBS} uldra_testsupport GTest::gtest GTest::gtest_main Threads::Threads)
    set_target_properties(${exe} PROPERTIES BUILD_RPATH "${ULDRA_SUITE_DIR}/lib")
    target_compile_definitions(${exe} PRIVATE ULDRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(NOT A_PLAIN)
      suite_code(${exe})
    endif()
    # The fuzz configuration keeps the targets (module files refer to them) but neither
    # builds nor runs them.
    if(ULDRA_FUZZ)
      set_target_properties(${exe} PROPERTIES EXCLUDE_FROM_ALL ON)
      continue()
    endif()
    add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${exe} PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=JST-9;LANG=C.UTF-8;ULDRA_TEST_BIN=${CMAKE_BINARY_DIR}/tests;ULDRA_SUITE_DIR=${ULDRA_SUITE_DIR};ULDRA_WINDOW_REGISTRY=${CMAKE_BINARY_DIR}/test-run/${exe}/windows;ULDRA_ATOM_DIR=${CMAKE_BINARY_DIR}/test-run/${exe}/atoms;ULDRA_CHILD_OUTPUT=${CMAKE_BINARY_DIR}/test-run/${exe}/children.log")
  endforeach()
endfunction()

# Test programs that fail or kill file steps by the thousand, each step behind a sync of
# the replace-when-complete writer or a journal, or that write their data afresh for each of
# dozens of cases: their syncs return at once (uldra_nosync,
# platform/testsupport/nosync.cpp). Each sync is still a step the tests can fail or kill at;
# only the wait for the disk goes, which no test that ends processes can see.
function(suite_tests_without_syncs)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      target_sources(${t} PRIVATE $<TARGET_OBJECTS:uldra_nosync>)
    endif()
  endforeach()
endfunction()

# The test program `exe` once more as test `exe``suffix`, run through scripts/`wrapper`
# (which exits 77 where what it needs cannot be had: the run is then skipped), with the
# environment of the suite's tests and `more` (a list).
function(suite_wrapped_test exe suffix wrapper more)
  if(NOT TARGET ${exe} OR ULDRA_FUZZ)
    return()
  endif()
  set(name ${exe}${suffix})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/${wrapper} $<TARGET_FILE:${exe}>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set(env "TZ=JST-9;LANG=C.UTF-8;ULDRA_TEST_BIN=${CMAKE_BINARY_DIR}/tests;ULDRA_SUITE_DIR=${ULDRA_SUITE_DIR}")
  list(APPEND env ${more})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT "${env}")
endfunction()

# The test program `exe` once more, on a private X server under a window manager
# (scripts/with-wm), for what only a window manager shows: focus and activation. Its tests
# skip themselves on the offscreen platform; without Xvfb or openbox the run is skipped.
function(suite_wm_test exe)
  set(run ${CMAKE_BINARY_DIR}/test-run/${exe}_wm)
  suite_wrapped_test(${exe} _wm with-wm
    "ULDRA_WINDOW_REGISTRY=${run}/windows;ULDRA_ATOM_DIR=${run}/atoms;ULDRA_CHILD_OUTPUT=${run}/children.log")
endfunction()

# The tests of `exe` that hold a time the user waits to its limit, under a window manager
# alone among the suite's tests (RUN_SERIAL): the machine is theirs there, and the limit is
# asserted every time (ULDRA_TEST_ALONE=1); beside the others a load the test does not make
# would decide it. Without `filter` (a gtest filter, as an extra argument) the whole of
# `exe`_wm runs alone; with it, those tests run alone as `exe`_alone_wm and `exe`_wm,
# beside the others, leaves them out.
function(suite_wm_alone_test exe)
  if(NOT TEST ${exe}_wm)
    return()
  endif()
  if(ARGC LESS 2)
    set_property(TEST ${exe}_wm APPEND PROPERTY ENVIRONMENT "ULDRA_TEST_ALONE=1")
    set_tests_properties(${exe}_wm PROPERTIES RUN_SERIAL TRUE)
    return()
  endif()
  set(run ${CMAKE_BINARY_DIR}/test-run/${exe}_alone_wm)
  suite_wrapped_test(${exe} _alone_wm with-wm
    "ULDRA_WINDOW_REGISTRY=${run}/windows;ULDRA_ATOM_DIR=${run}/atoms;ULDRA_CHILD_OUTPUT=${run}/children.log;ULDRA_TEST_ALONE=1;GTEST_FILTER=${ARGV1}")
  set_tests_properties(${exe}_alone_wm PROPERTIES RUN_SERIAL TRUE)
  set_property(TEST ${exe}_wm APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${ARGV1}")
endfunction()

# A test program of many independent cases run as several ctest entries, so that no entry
# comes near its limit on a busy machine: `exe` runs the cases of the first test filter given
# (the test framework's filter syntax), `exe`_part2 those of the next and so on, and a last
# entry every case no filter names, so that each case runs in exactly one entry; each entry
# has a run folder of its own. Its run under a window manager (`exe`_wm, made first) is
# parted likewise, as `exe`_part2_wm ...
# suite_test_in_parts(exe filter...)
function(suite_test_in_parts exe)
  if(NOT TARGET ${exe} OR ULDRA_FUZZ)
    return()
  endif()
  list(JOIN ARGN ":" named)
  set(filters ${ARGN} "-${named}")
  list(LENGTH filters parts)
  math(EXPR last "${parts} - 1")
  foreach(suffix "" _wm)
    set(t ${exe}${suffix})
    if(NOT TEST ${t})
      continue()
    endif()
    get_test_property(${t} ENVIRONMENT env)
    if(env MATCHES "GTEST_FILTER=")
      message(FATAL_ERROR "${t} has a test filter of its own already")
    endif()
    get_test_property(${t} TIMEOUT timeout)
    get_test_property(${t} SKIP_RETURN_CODE skip)
    list(GET filters 0 first)
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=${first}")
    foreach(i RANGE 1 ${last})
      math(EXPR n "${i} + 1")
      set(name ${exe}_part${n}${suffix})
      if(suffix STREQUAL "_wm")
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-wm $<TARGET_FILE:${exe}>
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      else()
        add_test(NAME ${name} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      endif()
      list(GET filters ${i} filter)
      string(REPLACE "/test-run/${t}/" "/test-run/${name}/" part_env "${env}")
      list(APPEND part_env "GTEST_FILTER=${filter}")
      set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${part_env}")
      if(skip)
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${skip})
      endif()
    endforeach()
  endforeach()
endfunction()

# The test program `exe` once more as a user types Japanese: on a private X server under
# openbox with ibus and Mozc, as an unprivileged user (scripts/with-ime, which gives the
# program run folders of its own). Its tests skip themselves without the input method;
# where it cannot be installed or started the run is skipped, saying why.
# The input method's daemons answer on their bus in their own time: starved by the rest of
# the suite running beside it, a test waits minutes for the first composition. It runs alone.
function(suite_ime_test exe)
  suite_wrapped_test(${exe} _ibus with-ime "")
  if(TEST ${exe}_ibus)
    set_tests_properties(${exe}_ibus PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# Fuzz targets: every *_fuzz.cpp in DIR (each defining LLVMFuzzerTestOneInput) becomes a
# libFuzzer program fuzz/<PREFIX><stem> in the fuzz configuration (ULDRA_FUZZ, clang, made
# by scripts/fuzz); other builds leave them out. Targets include "fuzzsupport.h"
# (platform/fuzz) for their input files and seed writers; PLAIN keeps their literals UTF-8
# (platform code), else they hold CP932 as the code they fuzz. Seed inputs, where a target has
# checked-in ones, lie in DIR/seeds/<stem>/. The target fuzz_all builds them all.
# suite_fuzz_targets(DIR d LIBS ... [PREFIX p] [PLAIN])
function(suite_fuzz_targets)
  if(NOT ULDRA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "PLAIN" "DIR;PREFIX" "LIBS" ${ARGN})
  if(NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*_fuzz.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    set(exe fuzz_${A_PREFIX}${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${A_LIBS})
    target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/platform/fuzz)
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${exe} PRIVATE ULDRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${exe} PROPERTIES
      OUTPUT_NAME ${A_PREFIX}${stem}
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
      BUILD_RPATH "${ULDRA_SUITE_DIR}/lib")
    if(NOT A_PLAIN)
      set_property(TARGET ${exe} PROPERTY ULDRA_CP932_LITERALS ON)  # its seeds name the product's folders
    endif()
    add_dependencies(fuzz_all ${exe})
    # Where its checked-in seeds lie, for scripts/fuzz.
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt.new "${A_PREFIX}${stem} ${A_DIR}/seeds/${stem}\n")
  endforeach()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, one module each.
function(suite_add_subfolders)
  file(GLOB subs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(s IN LISTS subs)
    if(IS_DIRECTORY ${s} AND EXISTS ${s}/CMakeLists.txt)
      add_subdirectory(${s})
    endif()
  endforeach()
endfunction()

# The sanitizer runtimes live in the programs, not in the shared libraries: a library
# linked with --no-undefined cannot name them. The fuzz configuration drops that option
# from every target once all modules are in, and compiles suite code from its copy with
# CP932 literals (suite_cp932_sources).
function(suite_fuzz_finish)
  suite_cp932_copy()
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(subs DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(opts ${t} LINK_OPTIONS)
      if(opts)
        list(REMOVE_ITEM opts -Wl,--no-undefined)
        set_target_properties(${t} PROPERTIES LINK_OPTIONS "${opts}")
      endif()
      suite_cp932_sources(${t})
    endforeach()
  endwhile()
  if(EXISTS ${CMAKE_BINARY_DIR}/fuzz-targets.txt.new)
    file(RENAME ${CMAKE_BINARY_DIR}/fuzz-targets.txt.new ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
  else()
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
  endif()
  if(NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
  endif()
endfunction()

# Every symbol a program's libraries take from one another is looked up, the first time it
# is used, in the libraries in the order the program loads them: first the libraries the
# program names itself, then theirs. A program names the suite's libraries (a dozen and
# more); the toolkit's libraries come only after all of those, so each of the thousands
# of lookups the toolkit makes while the first window is made first tries every suite
# library. The programs name the toolkit's libraries and the runtime first instead.
function(_suite_link_closure tgt var)
  set(seen ${${var}})
  foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(libs ${tgt} ${prop})
    if(NOT libs)
      continue()
    endif()
    foreach(l IN LISTS libs)
      if(TARGET ${l} AND NOT l IN_LIST seen)
        list(APPEND seen ${l})
        _suite_link_closure(${l} seen)
      endif()
    endforeach()
  endforeach()
  set(${var} ${seen} PARENT_SCOPE)
endfunction()

# Called once every target is defined.
function(suite_runtime_first)
  if(ULDRA_FUZZ)
    return()  # the sanitizers' runtime has to come first
  endif()
  get_property(targets GLOBAL PROPERTY ULDRA_RUN_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    set(closure "")
    _suite_link_closure(${t} closure)
    set(first "")
    foreach(qt Qt6::Widgets Qt6::Gui Qt6::Core)
      if(qt IN_LIST closure)
        list(APPEND first "$<TARGET_LINKER_FILE:${qt}>")
      endif()
    endforeach()
    if(first)
      target_link_options(${t} PRIVATE "LINKER:--push-state,--no-as-needed" ${first}
                          -lstdc++ -l:libm.so.6 -lgcc_s -l:libc.so.6 "LINKER:--pop-state")
    endif()
  endforeach()
endfunction()

# The include folders below the source tree that `target` compiles with, in their order:
# its own, then those its libraries hand on, library by library.
function(suite_source_includes target out)
  set(dirs "")
  set(seen "")
  set(work ${target})
  set(first ON)
  while(work)
    list(POP_FRONT work t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND work ${aliased})
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(props INTERFACE_INCLUDE_DIRECTORIES)
    set(links INTERFACE_LINK_LIBRARIES)
    if(first AND NOT type STREQUAL "INTERFACE_LIBRARY")
      set(props INCLUDE_DIRECTORIES)
      set(links LINK_LIBRARIES)
    endif()
    set(first OFF)
    get_target_property(incs ${t} ${props})
    foreach(d IN LISTS incs)
      if(d MATCHES "^\\$<BUILD_INTERFACE:(.*)>$")
        set(d ${CMAKE_MATCH_1})
      endif()
      if(d MATCHES "^\\$<" OR NOT IS_ABSOLUTE "${d}")
        continue()
      endif()
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${d}" NORMALIZE inside)
      if(inside AND NOT d IN_LIST dirs)
        list(APPEND dirs ${d})
      endif()
    endforeach()
    get_target_property(libs ${t} ${links})
    foreach(l IN LISTS libs)
      if(l MATCHES "^\\$<LINK_ONLY:(.*)>$")
        set(l ${CMAKE_MATCH_1})
      endif()
      if(TARGET ${l})
        list(APPEND work ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The fuzz configuration's copy of the sources with CP932 literals (<build>/cp932): made
# now and again at every build (only what changed is written).
function(suite_cp932_copy)
  set(script ${CMAKE_SOURCE_DIR}/cmake/cp932_literals.py)
  set(roots platform libs stand-ins shared apps tools)
  execute_process(COMMAND python3 ${script} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/cp932 ${roots} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cp932_literals.py failed")
  endif()
  add_custom_target(cp932_literals COMMAND python3 ${script} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/cp932 ${roots}
                    COMMENT "Sources with CP932 literals")
endfunction()

# A target of suite code (suite_code) is compiled from that copy, its include folders below
# the source tree searched in the copy first.
function(suite_cp932_sources t)
  get_target_property(cp932 ${t} ULDRA_CP932_LITERALS)
  if(NOT cp932)
    return()
  endif()
  set(mirror ${CMAKE_BINARY_DIR}/cp932)
  get_target_property(srcs ${t} SOURCES)
  get_target_property(sdir ${t} SOURCE_DIR)
  set(copied "")
  foreach(src IN LISTS srcs)
    set(abs ${src})
    if(NOT src MATCHES "^\\$<" AND NOT IS_ABSOLUTE "${src}")
      set(abs ${sdir}/${src})
    endif()
    if(NOT src MATCHES "^\\$<" AND abs MATCHES "\\.(cpp|h|inc)$")
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${abs}" NORMALIZE inside)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
      if(inside AND EXISTS ${mirror}/${rel})
        set(abs ${mirror}/${rel})
      endif()
      list(APPEND copied ${abs})
    else()
      list(APPEND copied ${src})
    endif()
  endforeach()
  set_property(TARGET ${t} PROPERTY SOURCES ${copied})
  suite_source_includes(${t} incs)
  set(mirrored "")
  foreach(i IN LISTS incs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${i})
    list(APPEND mirrored ${mirror}/${rel})
  endforeach()
  if(mirrored)
    target_include_directories(${t} BEFORE PRIVATE ${mirrored})
  endif()
  add_dependencies(${t} cp932_literals)
endfunction()
