# `qvtool resize` against Pillow (skipped when python3-pil is missing).
add_test(NAME core_blitter_pillow_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/pillow_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(core_blitter_pillow_crosscheck PROPERTIES LABELS "core;blitter" SKIP_RETURN_CODE 77)
