# Library helpers: hidden visibility for the shared libraries, and the test that checks
# what each of them exports.

# Only what is marked for export (QV_EXPORT, CF_EXPORT, ZELK_DNSSD_EXPORT) leaves the library.
function(zelk_hidden_visibility target)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The application's libraries and the Qt stand-ins it is made of are static: the program carries
# them. The sanitizer trees link some fifty test binaries and fuzz targets with them, each about
# 60 MB of instrumented code; there they are shared libraries, linked once (DEVELOPING.md).
option(ZELK_SHARED_APP_LIBS "Build the application's libraries as shared libraries (test trees)" OFF)
if(ZELK_SHARED_APP_LIBS)
  set(ZELK_APP_LIBRARY_TYPE SHARED)
else()
  set(ZELK_APP_LIBRARY_TYPE STATIC)
endif()

# In an AddressSanitizer tree every program carries cmake/AsanDefaultOptions.cpp (why: that file),
# but one whose own sources define __asan_default_options (they then give the option themselves).
function(_zelk_asan_default_options dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(_srcs ${_t} SOURCES)
    get_target_property(_srcdir ${_t} SOURCE_DIR)
    set(_own OFF)
    foreach(_s ${_srcs})
      if(NOT IS_ABSOLUTE ${_s})
        set(_s ${_srcdir}/${_s})
      endif()
      if(_s MATCHES "\\.(c|cc|cpp)$" AND EXISTS ${_s})
        file(STRINGS ${_s} _hit REGEX "__asan_default_options")
        if(_hit)
          set(_own ON)
          break()
        endif()
      endif()
    endforeach()
    if(NOT _own)
      target_sources(${_t} PRIVATE $<TARGET_OBJECTS:zelk_asan_default_options>)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    _zelk_asan_default_options(${_d})
  endforeach()
endfunction()
if(ZELK_SANITIZE MATCHES "address")
  # Compiled once, linked into each program.
  add_library(zelk_asan_default_options OBJECT ${PROJECT_SOURCE_DIR}/cmake/AsanDefaultOptions.cpp)
  set_target_properties(zelk_asan_default_options PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zelk_asan_default_options ${PROJECT_SOURCE_DIR})
endif()

# Our shared libraries bind the calls to their own functions when they are linked
# (-Bsymbolic-functions): the dynamic loader then looks up none of them at start (the virtual
# tables of exported classes and their functions' addresses were some 600 of the start's
# 4,700 symbol look-ups) and such calls skip the procedure linkage table. Data (the exported
# constants, virtual tables and type information) is still bound by the loader, so a program's
# copy of it stays the one every library sees. Nothing of ours replaces a library's function
# from outside it: `scripts/check-interposition.py` lists any program that would.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:-Wl,-Bsymbolic-functions>
                 $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,MODULE_LIBRARY>:-Wl,-Bsymbolic-functions>)
# GCC may then also inline and call directly what a library calls of its own exported functions
# (clang already assumes no interposition when it optimises).
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fno-semantic-interposition>
                    $<$<COMPILE_LANG_AND_ID:C,GNU>:-fno-semantic-interposition>)

# Refuses undefined symbols when the library is linked, where the toolchain allows it: a
# sanitizer runtime of clang, and the coverage hooks of the fuzz build, are only resolved
# when an executable is linked.
function(zelk_no_undefined target)
  if(NOT ZELK_BUILD_FUZZ AND (NOT ZELK_SANITIZE OR CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# zelk_add_export_test(<library> <public header folder>...)
# Runs nm -D --defined-only on the library: every exported C++ symbol must belong to a class
# named in cmake/ExportedClasses.txt (or be a name of the public headers), every exported C
# name must appear in the public headers.
function(zelk_add_export_test lib)
  add_test(NAME ${lib}_exports
           COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/check-exports.py
                   $<TARGET_FILE:${lib}> ${PROJECT_SOURCE_DIR}/cmake/ExportedClasses.txt ${ARGN})
  set_tests_properties(${lib}_exports PROPERTIES LABELS "shape;exports")
endfunction()

# zelk_compile_alone(<source files...>): sources that define file-local helpers under names a
# neighbour of the same target uses too. Unity builds (ZELK_UNITY) compile them on their own.
# Call it in the folder whose list file makes the targets.
function(zelk_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# zelk_hot_sources([PARSERS] <source files...>): the pixel loops the tests and fuzz targets spend most
# of their time in. A sanitizer tree compiles its libraries without optimisation, which builds them
# in half the time; these files alone get ZELK_HOT_COMPILE_OPTIONS (-O2 there, nothing elsewhere),
# outside unity batches and precompiled headers, whose macros follow the optimisation level. They
# are still instrumented by the tree's sanitizers.
# Call it in the folder whose list file makes the targets.
set(ZELK_HOT_COMPILE_OPTIONS "" CACHE STRING "Compile options for the pixel loops in trees built without optimisation")
# In a tree with the fuzz targets (clang) their comparisons are also left out of the fuzzers' tracing:
# loop bounds and sample values that steer no input, where a call per comparison took some 70 % of a
# fuzz target's or test's time in these loops; their edges are still counted. Files given after
# PARSERS also read what a file says (headers, run lengths), whose comparisons the fuzzers follow:
# they keep the tracing.
function(zelk_hot_sources)
  cmake_parse_arguments(HOT "" "" "PARSERS" ${ARGN})
  set(_all ${HOT_UNPARSED_ARGUMENTS} ${HOT_PARSERS})
  if(ZELK_HOT_COMPILE_OPTIONS AND _all)
    set_property(SOURCE ${_all} APPEND PROPERTY COMPILE_OPTIONS ${ZELK_HOT_COMPILE_OPTIONS})
    if(ZELK_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND HOT_UNPARSED_ARGUMENTS)
      set_property(SOURCE ${HOT_UNPARSED_ARGUMENTS} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
    endif()
    set_source_files_properties(${_all} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# zelk_qt_pch_headers(<out var> [WIDGETS] [TEST]): the Qt headers the application's and the Qt
# stand-ins' sources share (Qt Core and Qt Gui; WIDGETS adds Qt Widgets, TEST Qt Test).
function(zelk_qt_pch_headers out)
  cmake_parse_arguments(ARG "WIDGETS;TEST" "" "" ${ARGN})
  set(_headers <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
      <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QList> <QtCore/QObject>
      <QtCore/QString> <QtCore/QStringList> <QtCore/QThread> <QtCore/QVariant> <QtGui/QColor> <QtGui/QImage>
      <QtGui/QPainter>)
  if(ARG_WIDGETS)
    list(APPEND _headers <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton>)
  endif()
  if(ARG_TEST)
    list(APPEND _headers <QtTest/QTest>)
  endif()
  set(${out} ${_headers} PARENT_SCOPE)
endfunction()

# zelk_pch_donor(<name> OBJECT|EXECUTABLE LIBS <libs...> HEADERS <headers...>): a target that only
# precompiles <headers> for others to reuse, compiled as they are: linking <libs> (their flags and
# macros) and, as EXECUTABLE, under an executable's code model (the test binaries'). Either kind is
# an object library, so nothing is linked for it and the targets that reuse its header need not
# wait for <libs> to be linked: an EXECUTABLE donor adds -fPIE, which comes after the -fPIC of an
# object library and so decides, as it does for an executable.
function(zelk_pch_donor name type)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${_stub} CONTENT "// Precompiles the headers its kind of target shares.\n")
  add_library(${name} OBJECT ${_stub})
  if(type STREQUAL "EXECUTABLE")
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# zelk_qt_pch(<target> [WIDGETS] [TEST] [OWN]): precompiles those headers for <target> when
# ZELK_QT_PCH is on. Libraries of one kind (Qt Core and Gui; WIDGETS: with Qt Widgets) share one
# precompiled header, made by a small object library of that kind: a compiler takes a precompiled
# header only under the flags and macros it was made with, and those libraries are compiled alike.
# A library instrumented for the fuzzers (zelk_fuzz_coverage) makes its own, decided once every
# folder is read. OWN (and TEST): <target> makes its own, for macros its kind does not share.
function(zelk_qt_pch target)
  cmake_parse_arguments(ARG "WIDGETS;TEST;OWN" "" "" ${ARGN})
  if(NOT ZELK_QT_PCH)
    return()
  endif()
  if(ARG_OWN OR ARG_TEST)
    set(_args)
    if(ARG_WIDGETS)
      list(APPEND _args WIDGETS)
    endif()
    if(ARG_TEST)
      list(APPEND _args TEST)
    endif()
    zelk_qt_pch_headers(_headers ${_args})
    target_precompile_headers(${target} PRIVATE ${_headers})
    return()
  endif()
  set(_kind qt)
  if(ARG_WIDGETS)
    set(_kind widgets)
  endif()
  get_property(_pending GLOBAL PROPERTY ZELK_QT_PCH_SHARED)
  if(NOT _pending)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zelk_share_qt_pch)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZELK_QT_PCH_SHARED "${target}:${_kind}")
endfunction()

function(_zelk_share_qt_pch)
  get_property(_pending GLOBAL PROPERTY ZELK_QT_PCH_SHARED)
  foreach(_entry ${_pending})
    string(REPLACE ":" ";" _parts ${_entry})
    list(GET _parts 0 _target)
    list(GET _parts 1 _kind)
    set(_qt Qt6::Core Qt6::Gui)
    set(_args)
    if(_kind STREQUAL "widgets")
      list(APPEND _qt Qt6::Widgets)
      set(_args WIDGETS)
    endif()
    zelk_qt_pch_headers(_headers ${_args})
    get_target_property(_options ${_target} COMPILE_OPTIONS)
    if(_options AND "-fsanitize=fuzzer-no-link" IN_LIST _options)
      target_precompile_headers(${_target} PRIVATE ${_headers})
      continue()
    endif()
    set(_donor zelk_qt_pch_${_kind})
    if(NOT TARGET ${_donor})
      zelk_pch_donor(${_donor} OBJECT LIBS ${_qt} HEADERS ${_headers})
    endif()
    target_precompile_headers(${_target} REUSE_FROM ${_donor})
  endforeach()
endfunction()

# The coverage the fuzzers steer by: edge counters, comparisons, indirect calls and stack depth, but
# no table of every edge's address. libFuzzer reads that table only to print which lines were reached
# (-print_pcs, -print_coverage, -focus_function, the "cov:" of its status lines); it adds a relocated
# pointer per edge to each instrumented library (a quarter of a million in the application's), which
# every test process of the tree pays for at start (relocation) and exit (the leak checker's scan).
# A tree of one's own that wants those printouts: -DZELK_FUZZ_COVERAGE_OPTIONS= (empty).
set(ZELK_FUZZ_COVERAGE_OPTIONS -fno-sanitize-coverage=pc-table CACHE STRING
    "Coverage options the fuzz targets and the libraries they instrument add to -fsanitize=fuzzer")

# zelk_fuzz_coverage(<targets...>): instruments the targets' code for the fuzzers' coverage.
function(zelk_fuzz_coverage)
  foreach(_t ${ARGN})
    target_compile_options(${_t} PRIVATE -fsanitize=fuzzer-no-link ${ZELK_FUZZ_COVERAGE_OPTIONS})
  endforeach()
endfunction()

# zelk_fuzz_coverage_sources(<target> <sources...>): only these sources of <target> instrumented, for a
# target whose fuzzers reach a small part of it. Instrumenting the whole application made every test of
# the tree run its code with a counter per edge and a call per comparison, and compiled it slower, for
# two fuzzers of the settings readers. The sources leave the unity batches and the shared precompiled
# header (neither keeps options of one file).
function(zelk_fuzz_coverage_sources target)
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -fsanitize=fuzzer-no-link
               ${ZELK_FUZZ_COVERAGE_OPTIONS})
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# zelk_fuzz_target(<target>): <target> is a libFuzzer program, instrumented as the libraries are.
function(zelk_fuzz_target target)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer ${ZELK_FUZZ_COVERAGE_OPTIONS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
