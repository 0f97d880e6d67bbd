# DNG files written by qvtool, checked with exiftool and LibRaw's own tool, read back through the
# raw engine's fail-over, and an XMP sidecar merged in place with `qvtool dng-merge`.
add_test(NAME document_dng_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/dng_crosscheck.py $<TARGET_FILE:qvtool>
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/dnggen.py)
set_tests_properties(document_dng_crosscheck PROPERTIES LABELS "document;dng" TIMEOUT 300)
