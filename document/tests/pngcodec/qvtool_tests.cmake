# `qvtool decode` and `convert` of PNG files against ImageMagick and pngcheck, and the sidecar
# kept after a PNG save.
add_test(NAME document_pngcodec_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/png_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_pngcodec_crosscheck PROPERTIES LABELS "document;pngcodec")
