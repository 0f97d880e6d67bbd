# `qvtool colour` against transicc and `qvtool convert-colour` against tificc (Debian
# liblcms2-utils); skipped (77) when the tools or python3-numpy are missing.
add_test(NAME core_colour2_transicc_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/transicc_crosscheck.py $<TARGET_FILE:qvtool>)
add_test(NAME core_colour2_tificc_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/tificc_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(core_colour2_transicc_crosscheck core_colour2_tificc_crosscheck PROPERTIES
                     LABELS "core;colour2" SKIP_RETURN_CODE 77 TIMEOUT 600
                     ENVIRONMENT "ZELK_TESTDATA_DIR=${ZELK_TESTDATA_DIR}")
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(core_colour2_transicc_crosscheck PROPERTIES COST 16)
set_tests_properties(core_colour2_tificc_crosscheck PROPERTIES COST 17)
