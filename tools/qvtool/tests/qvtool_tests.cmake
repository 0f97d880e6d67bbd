# qvtool's own command line: help for every command, the bad-input table (a message and exit 1
# or 2, never a crash), and image files read and written without change.
add_test(NAME qvtool_command_line
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/command_line_test.py $<TARGET_FILE:qvtool>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(qvtool_command_line PROPERTIES LABELS "qvtool" TIMEOUT 600 COST 40)
