# `qvtool doc` against Python's plistlib: the demo dictionary round-trips byte for byte and
# every key carries the type of the dictionary form.
add_test(NAME document_plist_check
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/doc_plist_check.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_plist_check PROPERTIES LABELS "document;plistcheck")
