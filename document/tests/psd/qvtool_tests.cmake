# `qvtool layers` over every PSD and PSB of the public test files against psd-tools
# (tools/psdcheck.py), and files written by `qvtool convert` and ImageMagick read both ways.
add_test(NAME document_psd_psdtools_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/psd_crosscheck.py $<TARGET_FILE:qvtool>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
# PROCESSORS: psd-tools reads each file while qvtool reads it in a second process.
set_tests_properties(document_psd_psdtools_crosscheck PROPERTIES LABELS "document;psd" TIMEOUT 1800 COST 120 PROCESSORS 2
                     ENVIRONMENT "ZELK_TESTDATA_DIR=${ZELK_TESTDATA_DIR}")
add_test(NAME document_psd_written_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/psd_written_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_psd_written_crosscheck PROPERTIES LABELS "document;psd" TIMEOUT 900 COST 57 PROCESSORS 2
                     ENVIRONMENT "ZELK_TESTDATA_DIR=${ZELK_TESTDATA_DIR}")
