# `qvtool meta` over every JPEG of the exiftool test images and the goexif package (from
# scripts/packages.txt) under the sanitizers, and its values against exiftool.
add_test(NAME document_metacapi_meta_sweep
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/meta_crosscheck.py sweep $<TARGET_FILE:qvtool>)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(document_metacapi_meta_sweep PROPERTIES LABELS "document;metacapi" TIMEOUT 1200 COST 44)
# Camera JPEGs with EXIF, GPS, XMP and IPTC whose every compared value agrees with exiftool.
add_test(NAME document_metacapi_meta_exiftool
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/meta_crosscheck.py compare $<TARGET_FILE:qvtool>
                 Canon.jpg Nikon.jpg GPS.jpg IPTC.jpg Kodak.jpg Sigma.jpg GoPro.jpg sample1.jpg
                 samples/has-lens-info.jpg samples/f6-exif.jpg)
set_tests_properties(document_metacapi_meta_exiftool PROPERTIES LABELS "document;metacapi" TIMEOUT 600 COST 15)
