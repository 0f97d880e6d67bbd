# `qvtool meta-write --sidecar` read back with exiftool (libimage-exiftool-perl in scripts/packages.txt).
add_test(NAME document_sidecar_meta_write_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/meta_write_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_sidecar_meta_write_crosscheck PROPERTIES LABELS "document;sidecar")
