# `qvtool exif-dump` against libtiff's tiffdump on TIFF files, raw files and JPEG EXIF blocks
# (tiffdump comes with libtiff-tools from scripts/packages.txt).
add_test(NAME document_tiff_tiffdump_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/tiffdump_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_tiff_tiffdump_crosscheck PROPERTIES LABELS "document;tiff")
