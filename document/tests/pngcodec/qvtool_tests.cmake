# `qvtool decode` and `convert` of PNG files against ImageMagick and pngcheck, and the sidecar
# kept after a PNG save.
add_test(NAME document_pngcodec_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/png_crosscheck.py $<TARGET_FILE:qvtool>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(document_pngcodec_crosscheck PROPERTIES LABELS "document;pngcodec" COST 29)
