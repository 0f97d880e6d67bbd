# The lens `qvtool previews` names on the enciphered maker notes of rawgen.py's CR2, NEF and ARW
# files against the lens exiftool names from the same notes.
add_test(NAME document_makers_lens_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/makers_lens_crosscheck.py $<TARGET_FILE:qvtool>
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/rawgen.py)
set_tests_properties(document_makers_lens_crosscheck PROPERTIES LABELS "document;makers")
