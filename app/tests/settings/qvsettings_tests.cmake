# The settings across processes, driven through qvsettings.
add_test(NAME app_settings_qvsettings_roundtrip
         COMMAND /bin/bash ${ZELK_TEST_DIR}/qvsettings_roundtrip.sh $<TARGET_FILE:qvsettings>)
set_tests_properties(app_settings_qvsettings_roundtrip PROPERTIES LABELS "app;settings")
