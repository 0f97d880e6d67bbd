# `qvtool md5`/`crc32` against md5sum and zlib, and `qvtool log`.
add_test(NAME core_hash_qvtool_crosscheck
         COMMAND sh ${ZELK_TEST_DIR}/qvtool_hash_crosscheck.sh $<TARGET_FILE:qvtool>)
set_tests_properties(core_hash_qvtool_crosscheck PROPERTIES LABELS "core;hash" TIMEOUT 300)
