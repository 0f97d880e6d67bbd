# `qvtool plist` against Python's plistlib, both ways.
add_test(NAME core_plist_interop
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/plist_interop.py $<TARGET_FILE:qvtool>)
set_tests_properties(core_plist_interop PROPERTIES LABELS "core;plist")
