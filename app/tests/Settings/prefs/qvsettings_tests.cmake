# Preferences across processes, driven through qvsettings' pref and credential commands.
add_test(NAME app_prefs_qvsettings_roundtrip
         COMMAND /bin/bash ${ZELK_TEST_DIR}/qvsettings_prefs.sh $<TARGET_FILE:qvsettings>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(app_prefs_qvsettings_roundtrip PROPERTIES LABELS "app;prefs" COST 14)
