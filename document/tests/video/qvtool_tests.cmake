# `qvtool previews --json` on the clips videogen.py writes: the capture date is the creation time.
add_test(NAME document_video_qvtool_capture_dates
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/video_dates_crosscheck.py $<TARGET_FILE:qvtool>
                 ${PROJECT_SOURCE_DIR}/tests/fixtures/videogen.py ${CMAKE_BINARY_DIR}/document/video-fixtures)
set_tests_properties(document_video_qvtool_capture_dates PROPERTIES LABELS "document;video;previews" TIMEOUT 300)
