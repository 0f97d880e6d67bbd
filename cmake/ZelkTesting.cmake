# Test helpers: one GoogleTest binary per test folder, labelled by component.
include(GoogleTest)

# The public test files (tests/data: one folder per suite, each with its origin and licence).
set(ZELK_TESTDATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)

# The helpers of core/tests/common (a private ZELK_HOME, log capture, files) for the test
# trees outside the core.
add_library(ZelkCoreTestSupport INTERFACE)
# CFHolder comes from the core's private BaseCF.h, header-only: tests may see it.
target_include_directories(ZelkCoreTestSupport INTERFACE ${PROJECT_SOURCE_DIR}/core/tests/common
                           ${PROJECT_SOURCE_DIR}/core/Base)

# The sanitizer trees compile the test binaries' own sources (and their shared precompiled headers)
# with these options: "-O0" there, since a test body runs once and the libraries it exercises keep
# their optimisation; it halves the compile time of a test batch.
set(ZELK_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options for the test binaries' own sources")

# zelk_shared_test_pch(<test binary> [QT] [WIDGETS] [GROUP <name>]), with ZELK_TEST_PCH: the test binary
# reuses a precompiled header of GoogleTest and the standard library's common headers (QT adds the shared
# Qt headers, WIDGETS also Qt Widgets and Qt Test) instead of building its own. One small object library
# per kind builds it for the whole tree. clang reads a precompiled header under extra macros, but not
# under one of another value nor under another code model, so the donor is made with the fewest:
# Qt Gui's (and Widgets') macros, which every test binary of its kind has and which the Qt Test headers
# look at, but not Qt Test's QT_TESTCASE_BUILDDIR, whose value is each folder's (the headers find
# Qt Test through Qt's include root); and donor and test binaries are compiled as position-independent
# code (-fPIC), which Qt asks of its users, whether or not the binary links Qt.
# GROUP: the binary takes the header of a group made by zelk_test_pch_group instead, whatever its kind.
function(zelk_shared_test_pch target)
  cmake_parse_arguments(ARG "QT;WIDGETS" "GROUP" "" ${ARGN})
  if(ARG_GROUP)
    _zelk_test_pch_group_donor(${ARG_GROUP} _donor)
    target_compile_options(${target} PRIVATE -fPIC)
    target_precompile_headers(${target} REUSE_FROM ${_donor})
    return()
  endif()
  set(_kind plain)
  set(_libs GTest::gtest Threads::Threads)
  if(ARG_WIDGETS)
    set(_kind widgets)
    list(APPEND _libs Qt6::Widgets)
  elseif(ARG_QT)
    set(_kind qt)
    list(APPEND _libs Qt6::Gui)
  endif()
  set(_donor zelk_test_pch_${_kind})
  if(NOT TARGET ${_donor})
    _zelk_test_pch_headers(_headers ${_kind})
    zelk_pch_donor(${_donor} OBJECT LIBS ${_libs} HEADERS ${_headers})
    target_compile_options(${_donor} PRIVATE ${ZELK_TEST_COMPILE_OPTIONS} -fPIC)
  endif()
  target_compile_options(${target} PRIVATE -fPIC)
  target_precompile_headers(${target} REUSE_FROM ${_donor})
endfunction()

# The headers a kind's shared precompiled header holds (plain, qt or widgets).
function(_zelk_test_pch_headers out kind)
  set(_headers <gtest/gtest.h> <algorithm> <atomic> <cstdint> <cstring> <filesystem> <functional> <map>
               <memory> <mutex> <string> <thread> <vector>)
  if(kind STREQUAL "widgets")
    zelk_qt_pch_headers(_qt WIDGETS TEST)
    list(APPEND _headers ${_qt})
  elseif(kind STREQUAL "qt")
    zelk_qt_pch_headers(_qt)
    list(APPEND _headers ${_qt})
  endif()
  set(${out} ${_headers} PARENT_SCOPE)
endfunction()

# zelk_test_pch_group(<name> LIBS <libs...> [INCLUDES <folders...>] HEADERS <names...>): the test
# binaries given PCH_GROUP <name> (zelk_add_test_tree, zelk_add_test_dir) share one precompiled header
# of the widgets kind's headers and the project's own headers <names> (found on the include path), those
# most of them include: parsing them once saves a second or so of each binary's compile (DEVELOPING.md
# has the figures). Every binary of the group links <libs>
# (so has their macros) and Qt Widgets; the donor also has the macros zelk_add_test_dir gives every
# test binary, which have one value in the whole tree. Without ZELK_TEST_PCH it does nothing.
function(zelk_test_pch_group name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;HEADERS" ${ARGN})
  set_property(GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_LIBS ${ARG_LIBS})
  set_property(GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_INCLUDES ${ARG_INCLUDES})
  set_property(GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_HEADERS ${ARG_HEADERS})
endfunction()

# The donor of a group (made with its first binary, in that binary's folder).
function(_zelk_test_pch_group_donor name out)
  set(_donor zelk_test_pch_${name})
  if(NOT TARGET ${_donor})
    get_property(_defined GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_HEADERS SET)
    if(NOT _defined)
      message(FATAL_ERROR "no precompiled test header group ${name}: call zelk_test_pch_group first")
    endif()
    get_property(_libs GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_LIBS)
    get_property(_includes GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_INCLUDES)
    get_property(_names GLOBAL PROPERTY ZELK_TEST_PCH_GROUP_${name}_HEADERS)
    set(_own)
    foreach(_h ${_names})
      list(APPEND _own "\"${_h}\"")  # found on the include path, as the binaries' sources include it
    endforeach()
    _zelk_test_pch_headers(_headers widgets)
    zelk_pch_donor(${_donor} OBJECT LIBS GTest::gtest Threads::Threads Qt6::Widgets ${_libs}
                   HEADERS ${_headers} ${_own})
    target_include_directories(${_donor} PRIVATE ${PROJECT_SOURCE_DIR}/core/tests/common ${_includes})
    target_compile_definitions(${_donor} PRIVATE ZELK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                               ZELK_TESTDATA_DIR="${ZELK_TESTDATA_DIR}")
    target_compile_options(${_donor} PRIVATE ${ZELK_TEST_COMPILE_OPTIONS} -fPIC)
  endif()
  set(${out} ${_donor} PARENT_SCOPE)
endfunction()

# _zelk_needs_moc(<out> <dir> <sources...>): ON when one of <sources> or a header in <dir> declares
# a meta-object (Q_OBJECT, Q_GADGET, Q_NAMESPACE) or includes what moc makes of a file. Read when
# the tree is configured: a test folder whose files first take a Q_OBJECT needs cmake run again
# (the link then names the class's missing staticMetaObject or vtable).
function(_zelk_needs_moc out dir)
  file(GLOB _headers ${dir}/*.h ${dir}/*.hpp)
  foreach(_file ${ARGN} ${_headers})
    file(STRINGS ${_file} _hit LIMIT_COUNT 1
         REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include[ \t]*[\"<]([^\">]*/)?(moc_[^\">]*|[^\">]*\\.moc)[\">]")
    if(_hit)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# zelk_add_test_dir(<dir> [WIDGETS] [QT] LABELS <labels...> LIBS <libs...> [PCH_GROUP <name>])
# Builds every *.cpp directly in <dir> into one test binary named after the
# component and folder, and registers its tests with CTest under <labels>.
# WIDGETS: a widget test binary. It takes its main from ZelkWidgetTestMain (one QApplication,
# a private home per test), may use Qt Test and moc (run where a file of the folder needs it), and
# runs offscreen without D-Bus.
# QT: its sources use Qt (the shared Qt headers are precompiled with ZELK_QT_PCH or, shared with
# the tree's other test binaries of its kind, with ZELK_TEST_PCH; widget test binaries always are Qt ones).
# PCH_GROUP: with ZELK_TEST_PCH, the binary shares that group's precompiled header (zelk_test_pch_group).
function(zelk_add_test_dir dir)
  cmake_parse_arguments(ARG "WIDGETS;QT" "NAME;PCH_GROUP" "LABELS;LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  get_filename_component(_leaf ${dir} NAME)
  if(ARG_NAME)
    set(_name ${ARG_NAME})
  else()
    set(_name ${_leaf}_tests)
  endif()
  add_executable(${_name} ${_srcs})
  target_compile_options(${_name} PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  # ReadTestFile.h, for every test binary (ZelkCoreTestSupport adds the rest of that folder's helpers).
  target_include_directories(${_name} PRIVATE ${PROJECT_SOURCE_DIR}/core/tests/common)
  set(_env "QT_QPA_PLATFORM=offscreen")
  # Without a shared header (GCC takes none made under another target's macros), a binary's own
  # precompiled header pays only when its sources make more than one batch: one batch parses the Qt
  # headers once anyway, and each such header is about 200 MB (172 of them made a 34 GB tree).
  list(LENGTH _srcs _srcCount)
  set(_ownPch OFF)
  if(NOT ZELK_UNITY OR _srcCount GREATER CMAKE_UNITY_BUILD_BATCH_SIZE)
    set(_ownPch ON)
  endif()
  if(ARG_WIDGETS)
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} ZelkWidgetTestMain Qt6::Test Qt6::Widgets Threads::Threads)
    if(ZELK_TEST_PCH AND ARG_PCH_GROUP)
      zelk_shared_test_pch(${_name} GROUP ${ARG_PCH_GROUP})
    elseif(ZELK_TEST_PCH)
      zelk_shared_test_pch(${_name} WIDGETS)
    elseif(_ownPch)
      zelk_qt_pch(${_name} WIDGETS TEST)
    endif()
    # moc only where a source or a header beside it has something for it: most widget test folders
    # have nothing, and an empty run still costs each binary a scan and a compile.
    _zelk_needs_moc(_moc ${dir} ${_srcs})
    if(_moc)
      set_target_properties(${_name} PROPERTIES AUTOMOC ON)
    endif()
    # The last one also keeps libdbus from being loaded, and so from a leak report at exit.
    list(APPEND _env "QT_QPA_OFFSCREEN_NO_GLX=1" "DBUS_SESSION_BUS_ADDRESS=disabled:")
  else()
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
    if(ZELK_TEST_PCH AND ARG_PCH_GROUP)
      zelk_shared_test_pch(${_name} GROUP ${ARG_PCH_GROUP})
    elseif(ZELK_TEST_PCH)
      set(_qt)
      if(ARG_QT)
        set(_qt QT)
      endif()
      zelk_shared_test_pch(${_name} ${_qt})
    elseif(ARG_QT AND _ownPch)
      zelk_qt_pch(${_name} OWN)
    endif()
  endif()
  if(ZELK_SANITIZE STREQUAL "thread")
    target_sources(${_name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TsanQtSuppressions.cpp)
    # clang 14's ThreadSanitizer on this C library mis-sizes the thread-local block of libjpeg when
    # Qt's JPEG plug-in loads it later with dlopen: its __tls_get_addr hook then maps shadow for
    # some 270 TB and the process dies ("failed to allocate 0xf647fffff000 bytes"). Loaded with the
    # test, libjpeg's block is part of the thread-local area the runtime knows from the start.
    find_library(ZELK_TSAN_LIBJPEG NAMES jpeg REQUIRED)
    target_link_libraries(${_name} PRIVATE "-Wl,--push-state,--no-as-needed" ${ZELK_TSAN_LIBJPEG} "-Wl,--pop-state")
  endif()
  # The ThreadSanitizer tree builds only these (target tsan_tests), not every library.
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY ZELK_TSAN_TESTS ${_name})
  endif()
  target_compile_definitions(${_name} PRIVATE ZELK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             ZELK_TESTDATA_DIR="${ZELK_TESTDATA_DIR}")
  # Every test also gets a ZELK_HOME inside the build tree, so that one which forgets to
  # make its own temporary home still never touches the real one. One per binary: binaries run
  # side by side, and a catalogue opened before its start would otherwise be one file that
  # several processes make at once (or one an older build left behind).
  set(_home ${CMAKE_BINARY_DIR}/test-home/${_name})
  file(MAKE_DIRECTORY ${_home})
  # Emptied at the start of every CTest run (the fixture's setup, added to any selection of tests
  # that needs it): a rebuilt binary never meets its previous run's files.
  get_property(_homesReset GLOBAL PROPERTY ZELK_TEST_HOMES_RESET)
  if(NOT _homesReset)
    set_property(GLOBAL PROPERTY ZELK_TEST_HOMES_RESET ON)
    add_test(NAME test_homes_reset COMMAND ${CMAKE_COMMAND} -DHOMES=${CMAKE_BINARY_DIR}/test-home -P
                                           ${PROJECT_SOURCE_DIR}/cmake/ResetTestHomes.cmake)
    set_tests_properties(test_homes_reset PROPERTIES FIXTURES_SETUP zelk_test_homes LABELS "testhomes")
  endif()
  string(JOIN ";" _env "ZELK_HOME=${_home}" ${_env})
  # A folder holding a file named "UNPRIVILEGED" (the file says why) has cases about folders that
  # cannot be written: its binary runs without root's right to pass file permissions
  # (scripts/unprivileged.sh), so a read-only folder refuses the test as it refuses a user.
  set(_run ${_name})
  if(EXISTS ${dir}/UNPRIVILEGED)
    if(EXISTS ${dir}/PROCESS_PER_TEST)
      message(FATAL_ERROR "${dir}: UNPRIVILEGED does not go with PROCESS_PER_TEST")
    endif()
    set(_run ${PROJECT_SOURCE_DIR}/scripts/unprivileged.sh $<TARGET_FILE:${_name}>)
  endif()
  # A binary is one CTest test running all its cases in one process: starting a sanitized
  # process costs 0.1 to 0.3 s, as much as most cases take (DEVELOPING.md has the figures).
  # A folder holding a file named "PROCESS_PER_TEST" (the file says why) has cases that each
  # need a fresh process; they are listed from the binary after it is built and run one by one.
  # One holding "FRESH_PROCESS_CASES" names the few cases (Suite.Case, a line each; lines starting
  # with # say why) that need one: each runs alone, the folder's other cases together.
  if(EXISTS ${dir}/CASE_LABELS AND (EXISTS ${dir}/FRESH_PROCESS_CASES OR EXISTS ${dir}/PROCESS_PER_TEST))
    message(FATAL_ERROR "${dir}: CASE_LABELS goes with neither FRESH_PROCESS_CASES nor PROCESS_PER_TEST")
  endif()
  if(EXISTS ${dir}/FRESH_PROCESS_CASES)
    file(STRINGS ${dir}/FRESH_PROCESS_CASES _fresh REGEX "^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$")
    if(NOT _fresh)
      message(FATAL_ERROR "${dir}/FRESH_PROCESS_CASES names no case")
    endif()
    list(JOIN _fresh ":" _filter)
    add_test(NAME ${_name} COMMAND ${_run} --gtest_filter=-${_filter})
    foreach(_case ${_fresh})
      add_test(NAME ${_case} COMMAND ${_run} --gtest_filter=${_case})
      # A case renamed or gone leaves the filter empty, which GoogleTest would pass.
      set_tests_properties(${_case} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests")
    endforeach()
    set_tests_properties(${_name} ${_fresh} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${_env}"
                         FIXTURES_REQUIRED zelk_test_homes)
    return()
  endif()
  # One holding "CASE_LABELS" gives some of its cases a label of their own besides the folder's
  # (a line each: LABEL and a GoogleTest filter, "Suite.Case*:Other.*"; lines starting with # say
  # why): those run as the entry <binary>_<label>, the folder's other cases together as before.
  if(EXISTS ${dir}/CASE_LABELS)
    file(STRINGS ${dir}/CASE_LABELS _caseLabels REGEX "^[a-z0-9_]+ +[^ ]+$")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/CASE_LABELS)
    if(NOT _caseLabels)
      message(FATAL_ERROR "${dir}/CASE_LABELS names no label")
    endif()
    set(_labelled)
    foreach(_line ${_caseLabels})
      string(REGEX REPLACE "^([a-z0-9_]+) +([^ ]+)$" "\\1" _label "${_line}")
      string(REGEX REPLACE "^([a-z0-9_]+) +([^ ]+)$" "\\2" _filter "${_line}")
      add_test(NAME ${_name}_${_label} COMMAND ${_run} --gtest_filter=${_filter})
      # A filter that no longer matches a case would pass with nothing run.
      set_tests_properties(${_name}_${_label} PROPERTIES LABELS "${ARG_LABELS};${_label}" ENVIRONMENT "${_env}"
                           FIXTURES_REQUIRED zelk_test_homes FAIL_REGULAR_EXPRESSION "Running 0 tests")
      list(APPEND _labelled ${_filter})
    endforeach()
    list(JOIN _labelled ":" _labelled)
    add_test(NAME ${_name} COMMAND ${_run} --gtest_filter=-${_labelled})
    set_tests_properties(${_name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${_env}"
                         FIXTURES_REQUIRED zelk_test_homes)
    return()
  endif()
  if(NOT EXISTS ${dir}/PROCESS_PER_TEST)
    add_test(NAME ${_name} COMMAND ${_run})
    set_tests_properties(${_name} PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${_env}"
                         FIXTURES_REQUIRED zelk_test_homes)
    return()
  endif()
  gtest_discover_tests(${_name}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
  # A list of labels does not survive the PROPERTIES of gtest_discover_tests (only the
  # first arrives), so all of them are set again on the discovered tests.
  set(_labels_file ${CMAKE_CURRENT_BINARY_DIR}/${_name}_labels.cmake)
  file(WRITE ${_labels_file}
    "if(DEFINED ${_name}_TESTS)\n  set_tests_properties(\${${_name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\" ENVIRONMENT \"${_env}\" FIXTURES_REQUIRED zelk_test_homes)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_file})
endfunction()

# Every test folder below <root> (one level) becomes a binary "<prefix>_<folder>_tests".
# The folder "common" holds helpers shared by all of them: it is no binary of its own and
# is on every binary's include path; "support" is no binary either. Folders named in EXCLUDE
# are left to the caller. A folder holding a file named "WIDGETS" is a widget test folder
# (see zelk_add_test_dir). QT: every binary of the tree is a Qt one. PCH_GROUP: as for zelk_add_test_dir.
# TOPICS: the folders below <root> are topics, each holding test folders one level further down
# (<root>/<topic>/<folder>); "common", "support", "program" and "fuzz" stay at the top and are no
# topics. Binaries, labels and EXCLUDE still name the test folder, not its topic.
function(zelk_add_test_tree root prefix)
  cmake_parse_arguments(ARG "QT;TOPICS" "PCH_GROUP" "LABELS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB _dirs CONFIGURE_DEPENDS LIST_DIRECTORIES true ${root}/*)
  if(ARG_TOPICS)
    set(_topics ${_dirs})
    set(_dirs)
    foreach(_t ${_topics})
      get_filename_component(_leaf ${_t} NAME)
      if(NOT IS_DIRECTORY ${_t} OR _leaf MATCHES "^(common|support|program|fuzz)$")
        continue()
      endif()
      file(GLOB _inTopic CONFIGURE_DEPENDS LIST_DIRECTORIES true ${_t}/*)
      list(APPEND _dirs ${_inTopic})
    endforeach()
  endif()
  foreach(_d ${_dirs})
    if(IS_DIRECTORY ${_d})
      get_filename_component(_leaf ${_d} NAME)
      if(_leaf STREQUAL "fuzz" OR _leaf STREQUAL "fixtures" OR _leaf STREQUAL "data" OR _leaf STREQUAL "common"
         OR _leaf STREQUAL "support" OR _leaf IN_LIST ARG_EXCLUDE)
        continue()
      endif()
      # A folder holding a file named "TSAN" also runs under ThreadSanitizer.
      set(_labels ${ARG_LABELS} ${_leaf})
      # A folder holding a file named "LABELS" is also selected by the labels it lists (one a line;
      # lines starting with # say which of its tests each label stands for).
      if(EXISTS ${_d}/LABELS)
        file(STRINGS ${_d}/LABELS _extraLabels REGEX "^[a-z][a-z0-9_]*$")
        list(APPEND _labels ${_extraLabels})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_d}/LABELS)
      endif()
      if(EXISTS ${_d}/TSAN)
        list(APPEND _labels tsan)
      elseif(ZELK_SANITIZE STREQUAL "thread")
        continue()  # the ThreadSanitizer tree builds only the threaded tests
      endif()
      set(_kind)
      if(EXISTS ${_d}/WIDGETS)
        set(_kind WIDGETS)
      endif()
      if(ARG_QT)
        list(APPEND _kind QT)
      endif()
      if(ARG_PCH_GROUP)
        list(APPEND _kind PCH_GROUP ${ARG_PCH_GROUP})
      endif()
      zelk_add_test_dir(${_d} ${_kind} NAME ${prefix}_${_leaf}_tests LABELS ${_labels} LIBS ${ARG_LIBS})
      if(TARGET ${prefix}_${_leaf}_tests AND IS_DIRECTORY ${root}/common)
        target_include_directories(${prefix}_${_leaf}_tests PRIVATE ${root}/common)
      endif()
    endif()
  endforeach()
endfunction()

# zelk_add_fuzzers(<dir> LIBS <libs...>): each <name>_fuzz.cpp in <dir> becomes the libFuzzer
# target fuzz_<name> (fuzz preset, clang), linked with <libs>.
function(zelk_add_fuzzers dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  foreach(_src ${_fuzzers})
    get_filename_component(_name ${_src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" _name ${_name})
    add_executable(fuzz_${_name} ${_src})
    zelk_fuzz_target(fuzz_${_name})
    target_link_libraries(fuzz_${_name} PRIVATE ${ARG_LIBS})
  endforeach()
endfunction()

# zelk_prefer_objects(<object library> <shared library>): test binaries of this folder that
# link the object library (to reach hidden classes) drop the shared library made of the same
# objects, so no exported variable is defined twice in one process. Call it deferred, after
# the folder's tests are set up:
#   cmake_language(DEFER CALL zelk_prefer_objects <objects> <shared>)
function(zelk_prefer_objects objects shared)
  get_property(_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(_libs AND ${objects} IN_LIST _libs AND ${shared} IN_LIST _libs)
      list(REMOVE_ITEM _libs ${shared})
      set_property(TARGET ${_t} PROPERTY LINK_LIBRARIES ${_libs})
    endif()
  endforeach()
endfunction()

# tsan_tests: every test binary labelled tsan, and only what they need. Call once, at the end
# of the top-level list file.
function(zelk_add_tsan_target)
  get_property(_tests GLOBAL PROPERTY ZELK_TSAN_TESTS)
  if(_tests)
    add_custom_target(tsan_tests)
    add_dependencies(tsan_tests ${_tests})
  endif()
endfunction()
