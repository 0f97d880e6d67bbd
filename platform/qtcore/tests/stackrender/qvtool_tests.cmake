# The develop renderer against the independent formulas of tools/stackoracle.py over LibRaw's own
# linear ProPhoto output of the chart fixture (exposure, saturation, crop), through qvstack.
if(TARGET qvstack)
  add_test(NAME qtcore_stackrender_oracle
           COMMAND ${ZELK_TEST_DIR}/oracle_crosscheck.sh $<TARGET_FILE:qvstack> ${PROJECT_SOURCE_DIR})
  set_tests_properties(qtcore_stackrender_oracle PROPERTIES LABELS "qtcore;stackrender" TIMEOUT 300)
endif()
# The lens database through qvstack: its lists, and real camera files' lenses matched.
if(TARGET qvstack)
  add_test(NAME qtcore_stackrender_lens_tool
           COMMAND ${ZELK_TEST_DIR}/lens_tool.sh $<TARGET_FILE:qvstack> ${ZELK_TESTDATA_DIR})
  set_tests_properties(qtcore_stackrender_lens_tool PROPERTIES LABELS "qtcore;stackrender;lumora" TIMEOUT 120)
endif()
