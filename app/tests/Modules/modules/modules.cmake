# The module tests' extras: the test support library, the module table tool and its edition
# runs, and the loader's fixture bundles.
if(TARGET app_modules_tests)
  target_link_libraries(app_modules_tests PRIVATE VintrelModuleTestSupport)
  # The module table tool, built beside the test binary's folder: app/tests/modules/module_table.
  add_executable(module_table ${CMAKE_CURRENT_LIST_DIR}/tool/ModuleTableTool.cpp)
  target_compile_options(module_table PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(module_table PRIVATE VintrelModuleTestSupport VintrelTestHooks)
  set_target_properties(module_table PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/modules)
  add_dependencies(app_modules_tests module_table)

  # The loader's fixture bundles (app/tests/Modules/plugins/fixtures).
  add_dependencies(app_modules_tests plugin_fixture_api320 plugin_fixture_api321 plugin_fixture_noid)
  target_compile_definitions(app_modules_tests PRIVATE
                             ZELK_MODULE_BUNDLE_DIR="${CMAKE_BINARY_DIR}/app/tests/plugins/fixtures/bundles")

  # Each edition in a process of its own: the edition tests of the binary under the edition's
  # descriptor, and the table tool's lines against the committed table.
  set(_editions 1 2 3 4 9 16 18 19 20)
  foreach(_id ${_editions})
    add_test(NAME modules_edition_${_id} COMMAND app_modules_tests --gtest_filter=Edition*)
    set_tests_properties(modules_edition_${_id} PROPERTIES LABELS "app;modules"
      ENVIRONMENT "ZELK_TEST_HOSTCONFIG=<------,${_id},03,00,------>;QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:;ZELK_HOME=${CMAKE_BINARY_DIR}/test-home")
  endforeach()
  add_test(NAME modules_editions_table
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:module_table> "-DEDITIONS=${_editions}"
            -DTABLE=${CMAKE_CURRENT_LIST_DIR}/editions.tsv -P ${CMAKE_CURRENT_LIST_DIR}/CompareEditions.cmake)
  set_tests_properties(modules_editions_table PROPERTIES LABELS "app;modules"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:")
endif()
