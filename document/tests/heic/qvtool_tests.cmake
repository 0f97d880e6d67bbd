# `qvtool decode` of HEIC files made by heif-enc (one with a container rotation added by
# heic_irot.py) against heif-convert.
add_test(NAME document_heic_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/heic_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_heic_crosscheck PROPERTIES LABELS "document;heic")
