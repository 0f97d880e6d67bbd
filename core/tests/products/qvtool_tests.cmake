# `qvtool portfile` against Python's plistlib, in a temporary ZELK_HOME.
add_test(NAME core_products_portfile_interop
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/portfile_interop.py $<TARGET_FILE:qvtool>)
set_tests_properties(core_products_portfile_interop PROPERTIES LABELS "core;products")

# A sandboxed `qvtool` process: container folders and the discovery route.
add_test(NAME core_products_sandbox_routes
         COMMAND /usr/bin/python3 ${ZELK_TEST_DIR}/sandbox_routes.py $<TARGET_FILE:qvtool>)
set_tests_properties(core_products_sandbox_routes PROPERTIES LABELS "core;products" TIMEOUT 120)
