# `qvtool decode` and `convert` against djpeg and ImageMagick: full decodes and decodes for a
# preview size (1/2, 1/4, 1/8) equal djpeg's pixels; orientations 1 to 8 match -auto-orient; a
# save with metadata removes the XMP sidecar beside the file.
add_test(NAME document_imageformat_djpeg_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/decode_crosscheck.py $<TARGET_FILE:qvtool>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(document_imageformat_djpeg_crosscheck PROPERTIES LABELS "document;imageformat" COST 13)
