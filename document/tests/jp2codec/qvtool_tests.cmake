# `qvtool decode` and `convert` of JPEG 2000 files against opj_decompress and opj_compress.
add_test(NAME document_jp2codec_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/jp2_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_jp2codec_crosscheck PROPERTIES LABELS "document;jp2codec")
