# The light browser tests' links and their edition runs: one process per single-module edition
# under that edition's descriptor.
if(TARGET app_lightbrowser_tests)
  target_link_libraries(app_lightbrowser_tests PRIVATE VintrelModuleTestSupport)
  target_include_directories(app_lightbrowser_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../Modules/modules)
  foreach(_id 3 4 16 18 19 20)
    add_test(NAME lightbrowser_edition_${_id} COMMAND app_lightbrowser_tests)
    set_tests_properties(lightbrowser_edition_${_id} PROPERTIES LABELS "app;lightbrowser"
      ENVIRONMENT "ZELK_TEST_HOSTCONFIG=<------,${_id},03,00,------>;QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:;ZELK_HOME=${CMAKE_BINARY_DIR}/test-home-lightbrowser-${_id}")
  endforeach()
endif()

# The sample photos of the single-module editions, made by our own script into the build tree's
# "Samples" folder (the program's factory content when it runs where it was built; the full
# edition's own sample photo is app/CMakeLists.txt's), and their check.
set(_samples_dir ${CMAKE_BINARY_DIR}/app/Samples)
add_custom_command(OUTPUT ${_samples_dir}/HDR_Sample_Photo.CR2
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/fixtures/samplegen.py ${_samples_dir}
  DEPENDS ${PROJECT_SOURCE_DIR}/tests/fixtures/samplegen.py ${PROJECT_SOURCE_DIR}/tests/fixtures/rawgen.py
  COMMENT "Sample photos")
add_custom_target(sample_photos ALL DEPENDS ${_samples_dir}/HDR_Sample_Photo.CR2)
if(ZELK_BUILD_TOOLS)  # qvtool reads the raw files' previews
  add_test(NAME lightbrowser_sample_photos
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/check_samples.sh ${PROJECT_SOURCE_DIR}/tests/fixtures/samplegen.py $<TARGET_FILE:qvtool>)
  set_tests_properties(lightbrowser_sample_photos PROPERTIES LABELS "app;lightbrowser")
endif()

# The screenshot tool of the start page (test tooling), built into the build tree's
# app/tests/lightbrowser as module_table is into its folder.
if(TARGET app_lightbrowser_tests)
  add_executable(lightbrowser_shots ${CMAKE_CURRENT_LIST_DIR}/tool/LightBrowserShots.cpp)
  target_compile_options(lightbrowser_shots PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(lightbrowser_shots PRIVATE VintrelModuleTestSupport VintrelTestHooks Qt6::Test)
  target_include_directories(lightbrowser_shots PRIVATE ${PROJECT_SOURCE_DIR}/tools/common)
  target_compile_definitions(lightbrowser_shots PRIVATE ZELK_LUMORA_DATA_DIR="${PROJECT_SOURCE_DIR}/platform/lumora/data")
  set_target_properties(lightbrowser_shots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/lightbrowser)
  add_dependencies(app_lightbrowser_tests lightbrowser_shots)
endif()

# The start page's review screenshots, made again under a private X server and checked (not in
# the ThreadSanitizer tree); the committed ones are
# app/tests/LightBrowser/lightbrowser/screenshots.
if(TARGET lightbrowser_shots AND NOT ZELK_SANITIZE STREQUAL "thread")
  add_test(NAME lightbrowser_screenshots
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh sh ${CMAKE_CURRENT_LIST_DIR}/tool/screenshots.sh
                   $<TARGET_FILE:lightbrowser_shots> ${CMAKE_BINARY_DIR}/screenshots/lightbrowser)
  set_tests_properties(lightbrowser_screenshots PROPERTIES LABELS "app;lightbrowser;xvfb" TIMEOUT 180
                       ENVIRONMENT "QT_QPA_PLATFORM=xcb;DBUS_SESSION_BUS_ADDRESS=disabled:")
endif()

# The program as a test build: the same main and library with the test hook that lets the
# edition come from ZELK_TEST_HOSTCONFIG (the program itself never reads it), beside the program
# so that it finds what the program finds. The single-module editions' program test starts it.
if(NOT ZELK_SANITIZE STREQUAL "thread")
  add_executable(Vintrel_test_editions ${PROJECT_SOURCE_DIR}/app/Source/Mac/main.cpp)
  target_link_libraries(Vintrel_test_editions PRIVATE VintrelApp VintrelTestHooks)
  set_target_properties(Vintrel_test_editions PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
  add_dependencies(Vintrel_test_editions Vintrel)
endif()
