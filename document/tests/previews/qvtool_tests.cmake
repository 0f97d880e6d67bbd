# `qvtool previews` against exiftool on the exiftool suite's raw files and on rawgen.py's files:
# located blocks, extracted bytes, the metadata summary and the slots of the preview read.
set(_previews_check /usr/bin/python3 ${ZELK_TEST_DIR}/previews_crosscheck.py $<TARGET_FILE:qvtool>
                    ${PROJECT_SOURCE_DIR}/tests/fixtures/rawgen.py ${ZELK_TESTDATA_DIR})
add_test(NAME document_previews_exiftool_crosscheck_dng COMMAND ${_previews_check} dng)
add_test(NAME document_previews_exiftool_crosscheck_makers COMMAND ${_previews_check} cr2 nef arw)
add_test(NAME document_previews_exiftool_crosscheck_canon_olympus COMMAND ${_previews_check} cr3 crw orf)
add_test(NAME document_previews_exiftool_crosscheck_panasonic_fuji COMMAND ${_previews_check} rw2 raf)
add_test(NAME document_previews_exiftool_crosscheck_compact COMMAND ${_previews_check} srw pef mrw nrw rwl gpr)
set_tests_properties(document_previews_exiftool_crosscheck_dng document_previews_exiftool_crosscheck_makers
                     document_previews_exiftool_crosscheck_canon_olympus document_previews_exiftool_crosscheck_panasonic_fuji
                     document_previews_exiftool_crosscheck_compact
                     PROPERTIES LABELS "document;previews")
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(document_previews_exiftool_crosscheck_canon_olympus PROPERTIES COST 50)
set_tests_properties(document_previews_exiftool_crosscheck_compact document_previews_exiftool_crosscheck_makers
                     document_previews_exiftool_crosscheck_panasonic_fuji PROPERTIES COST 30)
set_tests_properties(document_previews_exiftool_crosscheck_dng PROPERTIES COST 16)
