# In-place metadata writes over every test JPEG, captions in the IPTC block, and the goexif EXIF
# payloads read alone, each against exiftool and exiv2 (scripts/packages.txt has both, djpeg and
# the goexif samples).
add_test(NAME document_metasweep_meta_write_sweep
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/meta_write_sweep.py sweep $<TARGET_FILE:qvtool>)
add_test(NAME document_metasweep_iptc_caption
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/meta_write_sweep.py caption $<TARGET_FILE:qvtool>)
add_test(NAME document_metasweep_exif_payloads
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/exif_payload_check.py $<TARGET_FILE:qvtool>)
set_tests_properties(document_metasweep_meta_write_sweep document_metasweep_iptc_caption
                     document_metasweep_exif_payloads PROPERTIES LABELS "document;metasweep" TIMEOUT 1200)
# COST: the seconds it takes, so that a parallel run starts it first (a cold tree has no timings).
set_tests_properties(document_metasweep_meta_write_sweep PROPERTIES COST 75)
set_tests_properties(document_metasweep_exif_payloads PROPERTIES COST 45)
