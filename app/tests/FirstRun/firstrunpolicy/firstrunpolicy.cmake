# The first-run policy's edition run: the toolbox's greeting under the full edition's descriptor.
if(TARGET app_firstrunpolicy_tests)
  add_test(NAME firstrunpolicy_edition_1 COMMAND app_firstrunpolicy_tests --gtest_filter=FirstRunPolicy.Edition*)
  set_tests_properties(firstrunpolicy_edition_1 PROPERTIES LABELS "app;firstrunpolicy"
    ENVIRONMENT "ZELK_TEST_HOSTCONFIG=<------,1,03,00,------>;QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:;ZELK_HOME=${CMAKE_BINARY_DIR}/test-home")
endif()
