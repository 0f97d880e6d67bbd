# The recent photos read back in other processes: the start page's tool records them, qvsettings
# reads them through the catalogue.
if(TARGET lightbrowser_shots)
  add_test(NAME lightbrowser_recent_second_process
           COMMAND sh ${ZELK_TEST_DIR}/recent_second_process.sh $<TARGET_FILE:lightbrowser_shots>
                   $<TARGET_FILE:qvsettings>)
  set_tests_properties(lightbrowser_recent_second_process PROPERTIES LABELS "app;lightbrowser"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:")
endif()
