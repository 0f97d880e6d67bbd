# `qvtool previews` against exiftool on the exiftool suite's raw files and on rawgen.py's files:
# located blocks, extracted bytes, the metadata summary and the slots of the preview read.
add_test(NAME document_previews_exiftool_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/previews_crosscheck.py $<TARGET_FILE:qvtool>
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/rawgen.py ${PROJECT_SOURCE_DIR}/../shared/testdata)
set_tests_properties(document_previews_exiftool_crosscheck PROPERTIES LABELS "document;previews")
