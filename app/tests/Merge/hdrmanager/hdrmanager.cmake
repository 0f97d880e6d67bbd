# The HDR manager tests run over the module manager's fixture and the edit stack's test documents.
if(TARGET app_hdrmanager_tests)
  target_link_libraries(app_hdrmanager_tests PRIVATE VintrelModuleTestSupport Qt6::Test)
  target_include_directories(app_hdrmanager_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../Modules/modules
                             ${PROJECT_SOURCE_DIR}/platform/qtcore/tests/stackmodel)
endif()
