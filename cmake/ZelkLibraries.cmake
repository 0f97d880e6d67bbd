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

# zelk_hot_sources(<target> [PARSERS] <source files...>): the pixel loops the tests and fuzz targets
# spend most of their time in, among <target>'s sources. A sanitizer tree compiles its libraries without
# optimisation, which builds them in half the time; these files alone get ZELK_HOT_COMPILE_OPTIONS (-O2
# there, nothing elsewhere), outside unity batches and precompiled headers, whose macros follow the
# optimisation level. They are still instrumented by the tree's sanitizers.
# Call it in the folder whose list file makes <target>, after it is made.
set(ZELK_HOT_COMPILE_OPTIONS "" CACHE STRING "Compile options for the pixel loops in trees built without optimisation")
# In a tree with the fuzz targets (clang) their comparisons are also left out of the fuzzers' tracing:
# loop bounds and sample values that steer no input, where a call per comparison took some 70 % of a
# fuzz target's or test's time in these loops; their edges are still counted. Files given after
# PARSERS also read what a file says (headers, run lengths), whose comparisons the fuzzers follow:
# they keep the tracing.
# Where the options apply the files also build into an object library of their own, <target>_hot,
# whose objects come first wherever <target>'s are linked. Of two copies of an inline function or a
# template instance (a vector's fill, std::clamp) the linker keeps the first it meets; with the unity
# batches' objects first, a hot file called the unoptimised copy of whatever it did not inline, and so
# did the other files. <target>_hot is compiled with <target>'s own include folders, macros, options and
# linked libraries, read once every folder is read; include folders <target> takes as SYSTEM PRIVATE are
# not among them (CMake keeps them apart): give those through a linked INTERFACE library.
function(zelk_hot_sources target)
  cmake_parse_arguments(HOT "" "" "PARSERS" ${ARGN})
  set(_all ${HOT_UNPARSED_ARGUMENTS} ${HOT_PARSERS})
  if(NOT ZELK_HOT_COMPILE_OPTIONS OR NOT _all)
    return()
  endif()
  set_property(SOURCE ${_all} APPEND PROPERTY COMPILE_OPTIONS ${ZELK_HOT_COMPILE_OPTIONS})
  if(ZELK_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND HOT_UNPARSED_ARGUMENTS)
    set_property(SOURCE ${HOT_UNPARSED_ARGUMENTS} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)
  endif()
  set_source_files_properties(${_all} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
  set(_paths)
  foreach(_s ${_all})
    get_filename_component(_path ${_s} ABSOLUTE)
    list(APPEND _paths ${_path})
  endforeach()
  get_property(_known TARGET ${target} PROPERTY ZELK_HOT_SOURCES SET)
  set_property(TARGET ${target} APPEND PROPERTY ZELK_HOT_SOURCES ${_paths})
  if(NOT _known)
    # A deferred call reads its arguments when it runs: the target's name goes in as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _zelk_hot_objects [[${target}]])")
    get_property(_pending GLOBAL PROPERTY ZELK_HOT_TARGETS)
    if(NOT _pending)
      cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _zelk_hot_objects_settings)
    endif()
    set_property(GLOBAL APPEND PROPERTY ZELK_HOT_TARGETS ${target})
  endif()
endfunction()

# At the end of the target's folder (its source properties are that folder's): <target>_hot takes
# the hot files out of <target>; a target that is not an object library links it, which puts its
# objects first on its link line.
function(_zelk_hot_objects target)
  get_target_property(_hot ${target} ZELK_HOT_SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_keep)
  set(_found)
  foreach(_s ${_sources})
    set(_path ${_s})
    if(NOT _s MATCHES "^\\$<" AND NOT IS_ABSOLUTE ${_s})
      get_filename_component(_path ${_s} ABSOLUTE BASE_DIR ${_dir})
    endif()
    if(_path IN_LIST _hot)
      list(APPEND _found ${_path})
    else()
      list(APPEND _keep ${_s})
    endif()
  endforeach()
  foreach(_path ${_hot})
    if(NOT _path IN_LIST _found)
      message(FATAL_ERROR "zelk_hot_sources: ${_path} is not a source of ${target}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_keep})
  add_library(${target}_hot OBJECT ${_hot})
  set_target_properties(${target}_hot PROPERTIES UNITY_BUILD OFF AUTOMOC OFF)
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "OBJECT_LIBRARY")
    target_link_libraries(${target} PRIVATE ${target}_hot)
  endif()
endfunction()

# Once every folder is read: each <target>_hot takes <target>'s compile settings, and every target
# that links an object library's objects (by linking it or through $<TARGET_OBJECTS:...>) takes its
# hot objects just before them.
function(_zelk_hot_objects_settings)
  get_property(_targets GLOBAL PROPERTY ZELK_HOT_TARGETS)
  set(_objectLibs)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "OBJECT_LIBRARY")
      list(APPEND _objectLibs ${_t})
    endif()
  endforeach()
  if(_objectLibs)
    list(TRANSFORM _targets APPEND _hot OUTPUT_VARIABLE _hotLibs)
    _zelk_hot_objects_consumers(${PROJECT_SOURCE_DIR} "${_objectLibs}" "${_hotLibs}")
  endif()
  foreach(_t ${_targets})
    set(_h ${_t}_hot)
    foreach(_p INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES
               C_VISIBILITY_PRESET CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN POSITION_INDEPENDENT_CODE)
      get_property(_set TARGET ${_t} PROPERTY ${_p} SET)
      if(_set)
        get_target_property(_v ${_t} ${_p})
        set_property(TARGET ${_h} PROPERTY ${_p} "${_v}")
      endif()
    endforeach()
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(SHARED|MODULE)_LIBRARY$")
      # And the macro CMake defines for a shared library's own sources.
      get_target_property(_define ${_t} DEFINE_SYMBOL)
      if(NOT _define)
        string(MAKE_C_IDENTIFIER ${_t}_EXPORTS _define)
      endif()
      set_property(TARGET ${_h} PROPERTY POSITION_INDEPENDENT_CODE ON)
      set_property(TARGET ${_h} APPEND PROPERTY COMPILE_DEFINITIONS ${_define})
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    if(_libs)
      list(REMOVE_ITEM _libs ${_h})
      set_property(TARGET ${_h} PROPERTY LINK_LIBRARIES "${_libs}")
    endif()
  endforeach()
  # CMake decides the order of a link's objects: the test fails should a CMake release order them otherwise.
  if(ZELK_BUILD_TESTS AND CMAKE_GENERATOR STREQUAL "Ninja")
    add_test(NAME hot_objects_first COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/check-hot-objects.py
                                            ${CMAKE_BINARY_DIR}/build.ninja ${_targets})
    set_tests_properties(hot_objects_first PROPERTIES LABELS "shape")
  endif()
endfunction()

function(_zelk_hot_objects_consumers dir objectLibs hotLibs)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    if(_t IN_LIST hotLibs)
      continue()
    endif()
    foreach(_p LINK_LIBRARIES SOURCES)
      get_property(_set TARGET ${_t} PROPERTY ${_p} SET)
      if(NOT _set)
        continue()
      endif()
      get_target_property(_items ${_t} ${_p})
      set(_new)
      set(_changed OFF)
      foreach(_item ${_items})
        foreach(_o ${objectLibs})
          if(_p STREQUAL "LINK_LIBRARIES" AND _item STREQUAL _o)
            list(APPEND _new ${_o}_hot)
            set(_changed ON)
          elseif(_p STREQUAL "SOURCES" AND _item STREQUAL "$<TARGET_OBJECTS:${_o}>")
            list(APPEND _new "$<TARGET_OBJECTS:${_o}_hot>")
            set(_changed ON)
          endif()
        endforeach()
        list(APPEND _new ${_item})
      endforeach()
      if(_changed)
        set_property(TARGET ${_t} PROPERTY ${_p} "${_new}")
      endif()
    endforeach()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    _zelk_hot_objects_consumers(${_d} "${objectLibs}" "${hotLibs}")
  endforeach()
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
