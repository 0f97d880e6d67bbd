# `qvtool warp` against Pillow's affine transform (skipped when python3-pil is missing).
add_test(NAME core_warp_pillow_crosscheck
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/pillow_crosscheck.py $<TARGET_FILE:qvtool>)
set_tests_properties(core_warp_pillow_crosscheck PROPERTIES LABELS "core;warp" SKIP_RETURN_CODE 77)
