# The light browser tests' links and their edition runs: one process per single-module edition
# under that edition's descriptor.
if(TARGET app_lightbrowser_tests)
  target_link_libraries(app_lightbrowser_tests PRIVATE VintrelModuleTestSupport)
  target_include_directories(app_lightbrowser_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../modules)
  foreach(_id 3 4 16 18 19 20)
    add_test(NAME lightbrowser_edition_${_id} COMMAND app_lightbrowser_tests)
    set_tests_properties(lightbrowser_edition_${_id} PROPERTIES LABELS "app;lightbrowser"
      ENVIRONMENT "ZELK_TEST_HOSTCONFIG=<------,${_id},03,00,------>;QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:;ZELK_HOME=${CMAKE_BINARY_DIR}/test-home-lightbrowser-${_id}")
  endforeach()
endif()
