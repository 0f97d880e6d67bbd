# `qvtool raw` over the synthetic DNG fixtures: which reader serves, the sides for the file's
# orientation, the kept engine data and the raw proxy's size.
add_test(NAME document_rawengine_qvtool_raw
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/qvtool_raw_test.py $<TARGET_FILE:qvtool>
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/dng)
set_tests_properties(document_rawengine_qvtool_raw PROPERTIES LABELS "document;rawengine" TIMEOUT 300)
