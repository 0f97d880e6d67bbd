# The settings across processes, driven through qvsettings.
add_test(NAME app_settings_qvsettings_roundtrip
         COMMAND /bin/bash ${ZELK_TEST_DIR}/qvsettings_roundtrip.sh $<TARGET_FILE:qvsettings>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(app_settings_qvsettings_roundtrip PROPERTIES LABELS "app;settings" COST 18)
