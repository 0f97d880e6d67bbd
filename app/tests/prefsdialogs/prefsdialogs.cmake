# The preferences dialog tests' extras: the second process that reads the store back, and the
# edition tests once per product id under that edition's descriptor.
if(TARGET app_prefsdialogs_tests)
  add_dependencies(app_prefsdialogs_tests qvsettings)
  target_compile_definitions(app_prefsdialogs_tests PRIVATE ZELK_QVSETTINGS="$<TARGET_FILE:qvsettings>")
  foreach(_id 1 2 3 4 9 16 18 19 20)
    add_test(NAME prefsdialogs_edition_${_id} COMMAND app_prefsdialogs_tests --gtest_filter=EditionPages.*:PreferencesAccept.UnchangedOkWritesNothing)
    set_tests_properties(prefsdialogs_edition_${_id} PROPERTIES LABELS "app;prefsdialogs"
      ENVIRONMENT "ZELK_TEST_HOSTCONFIG=<------,${_id},03,00,------>;QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:;ZELK_HOME=${CMAKE_BINARY_DIR}/test-home")
  endforeach()
endif()
