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
  # The screenshot and scripting tool, beside the test binary's folder.
  add_executable(dialog_shots ${CMAKE_CURRENT_LIST_DIR}/tool/DialogShots.cpp)
  target_compile_options(dialog_shots PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(dialog_shots PRIVATE VintrelApp VintrelTestHooks Qt6::Widgets)
  set_target_properties(dialog_shots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/prefsdialogs)
  add_dependencies(app_prefsdialogs_tests dialog_shots)
  # The review screenshots made again, each checked for its size and for not being one colour.
  add_test(NAME prefsdialogs_screenshots
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh sh ${CMAKE_CURRENT_LIST_DIR}/screenshots.sh
                   $<TARGET_FILE:dialog_shots> ${CMAKE_BINARY_DIR}/prefsdialogs-screenshots)
  set_tests_properties(prefsdialogs_screenshots PROPERTIES LABELS "prefsdialogs;xvfb" TIMEOUT 240
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_XCB_GL_INTEGRATION=none;DBUS_SESSION_BUS_ADDRESS=disabled:")
  # The dialog from the keyboard on a private X server.
  add_test(NAME program_xvfb_prefs_keys
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh sh ${CMAKE_CURRENT_LIST_DIR}/keys.sh
                   $<TARGET_FILE:dialog_shots> $<TARGET_FILE:qvsettings>)
  set_tests_properties(program_xvfb_prefs_keys PROPERTIES LABELS "app;program;xvfb;prefsdialogs" TIMEOUT 120
    ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")
  # The scripted runs of the tool: a refused resolution writes nothing, accepted choices are stored.
  add_test(NAME prefsdialogs_scripted
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/scripted.sh $<TARGET_FILE:dialog_shots> $<TARGET_FILE:qvsettings>)
  set_tests_properties(prefsdialogs_scripted PROPERTIES LABELS "app;prefsdialogs" TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:")
endif()
