# Two processes over the local message protocol: `qvtool serve` and `qvtool request`.
add_test(NAME core_server_qvtool_serve_request
         COMMAND sh ${ZELK_TEST_DIR}/qvtool_serve_request.sh $<TARGET_FILE:qvtool>)
set_tests_properties(core_server_qvtool_serve_request PROPERTIES LABELS "core;server" TIMEOUT 120)
