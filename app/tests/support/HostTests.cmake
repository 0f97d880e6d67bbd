# The host tests' extras: the folders that drive the real window link the test support library
# (the host test module and the window harness), and the views tool is built beside its folder's
# binary: app/tests/hostviews/host_views.
foreach(_folder hostviews hostpanels previewcontrols toolwells bottombar share events geometry browsers bumpers menus
    takein openfiles titles save switchchecks printexport
    commands handoffs
    closedoc infonav navigator panes fullscreen detailoverlays)
  if(TARGET app_${_folder}_tests)
    target_link_libraries(app_${_folder}_tests PRIVATE VintrelModuleTestSupport)
  endif()
endforeach()
if(TARGET app_hostviews_tests)
  add_executable(host_views ${CMAKE_CURRENT_LIST_DIR}/../MainWindow/hostviews/tool/HostViewsTool.cpp)
  target_compile_options(host_views PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(host_views PRIVATE VintrelModuleTestSupport)
  set_target_properties(host_views PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/hostviews)
  add_dependencies(app_hostviews_tests host_views)
  # The tool's walk of edition 1 against the committed table.
  add_test(NAME hostviews_table
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:host_views>
            -DTABLE=${CMAKE_CURRENT_LIST_DIR}/../MainWindow/hostviews/tool/views.tsv
            -P ${CMAKE_CURRENT_LIST_DIR}/../MainWindow/hostviews/tool/CompareViews.cmake)
  set_tests_properties(hostviews_table PROPERTIES LABELS "app;hostviews"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1;DBUS_SESSION_BUS_ADDRESS=disabled:")
endif()
# The toolbox's tests make TCP peers of their own.
if(TARGET app_hmtoolbox_tests)
  target_link_libraries(app_hmtoolbox_tests PRIVATE Qt6::Network)
endif()
# The navigator tests read the stored tabs back through a second process.
if(TARGET app_navigator_tests)
  add_dependencies(app_navigator_tests qvsettings)
  target_compile_definitions(app_navigator_tests PRIVATE ZELK_QVSETTINGS="$<TARGET_FILE:qvsettings>")
endif()
