# The wizard tests' extras: the module test support, the generated NEF their raw rows hand over,
# and the wizard_run tool, built into app/tests/wizard of the build tree (never installed).
if(TARGET app_wizard_tests)
  target_link_libraries(app_wizard_tests PRIVATE VintrelModuleTestSupport)
  target_include_directories(app_wizard_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../modules)
  set(_wizard_nef ${CMAKE_BINARY_DIR}/app/tests/wizard/photo.nef)
  add_custom_command(OUTPUT ${_wizard_nef}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_nef.py ${_wizard_nef}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_nef.py ${PROJECT_SOURCE_DIR}/tests/fixtures/rawgen.py
    COMMENT "The wizard tests' NEF")
  add_custom_target(wizard_raw_fixture DEPENDS ${_wizard_nef})
  add_dependencies(app_wizard_tests wizard_raw_fixture)
  target_compile_definitions(app_wizard_tests PRIVATE ZELK_WIZARD_RAW_FIXTURE="${_wizard_nef}")

  add_executable(wizard_run ${CMAKE_CURRENT_LIST_DIR}/tool/WizardRunTool.cpp)
  target_compile_options(wizard_run PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(wizard_run PRIVATE VintrelModuleTestSupport VintrelTestHooks)
  set_target_properties(wizard_run PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/wizard)
  add_dependencies(app_wizard_tests wizard_run)
  # The tool as a host would drive it, from the command line.
  add_test(NAME wizard_run_commands
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tool/wizard_run_test.sh $<TARGET_FILE:wizard_run> ${_wizard_nef})
  set_tests_properties(wizard_run_commands PROPERTIES LABELS "app;wizard" TIMEOUT 180
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:")
endif()
# The portrait run's threaded test (also in the ThreadSanitizer tree).
if(TARGET app_wizardthreads_tests)
  target_link_libraries(app_wizardthreads_tests PRIVATE VintrelModuleTestSupport)
  target_include_directories(app_wizardthreads_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../modules)
endif()
