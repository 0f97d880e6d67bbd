# Runs the views tool for edition 1 and compares its lines with the committed table.
execute_process(COMMAND ${TOOL} --edition 1 OUTPUT_VARIABLE _out RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "host_views --edition 1 failed (${_rc})")
endif()
file(READ ${TABLE} _expected)
if(NOT _out STREQUAL _expected)
  message(FATAL_ERROR "host_views differs from ${TABLE}:\n--- tool\n${_out}--- table\n${_expected}")
endif()
