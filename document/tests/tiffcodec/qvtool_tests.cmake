# `qvtool decode` and `convert` of TIFF files against ImageMagick, tiffinfo and exiftool: made
# fixtures and the x/image test files decode to ImageMagick's pixels or are refused with their
# code; written files validate and keep every metadata field a JPEG save keeps.
add_test(NAME document_tiffcodec_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/tiff_crosscheck.py $<TARGET_FILE:qvtool>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(document_tiffcodec_crosscheck PROPERTIES LABELS "document;tiffcodec" COST 35)
add_test(NAME document_tiffcodec_metadata_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/tiff_metadata_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_tiffcodec_metadata_crosscheck PROPERTIES LABELS "document;tiffcodec")
