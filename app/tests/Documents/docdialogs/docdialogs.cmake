# The document dialog tests' German run: the text cases once more with the German translation
# loaded and German as the default locale (the binary's own entry runs everything in English).
if(TARGET app_docdialogs_tests)
  add_test(NAME docdialogs_german COMMAND app_docdialogs_tests --gtest_filter=*.TextsInTheRunsLanguage)
  set_tests_properties(docdialogs_german PROPERTIES LABELS "app;docdialogs"
    ENVIRONMENT "ZELK_DOCDIALOGS_LANGUAGE=de;QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:;ZELK_HOME=${CMAKE_BINARY_DIR}/test-home")
endif()
