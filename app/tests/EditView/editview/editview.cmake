# edit_view_demo: the edit view beside the developed photo in a plain window (test tooling, never
# installed); editview_demo_shots.sh drives it under Xvfb.
if(TARGET app_editview_tests)
  add_executable(edit_view_demo ${CMAKE_CURRENT_LIST_DIR}/tool/EditViewDemo.cpp)
  target_compile_options(edit_view_demo PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(edit_view_demo PRIVATE VintrelApp VintrelTestHooks qvstacktoolkit Qt6::Test)
  target_compile_definitions(edit_view_demo PRIVATE ZELK_LUMORA_DATA_DIR="${PROJECT_SOURCE_DIR}/platform/lumora/data")
  set_target_properties(edit_view_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/editview)
  add_dependencies(app_editview_tests edit_view_demo)
endif()
# Under a private X server: the develop column beside the developed chart, the effects tab chosen
# by a click, and the develop reset button pressed (one undo step); the pictures are kept in
# <build>/screenshots/editview.
if(TARGET edit_view_demo AND NOT ZELK_SANITIZE STREQUAL "thread")
  add_test(NAME editview_demo_shots
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh sh ${CMAKE_CURRENT_LIST_DIR}/tool/screenshots.sh
                   $<TARGET_FILE:edit_view_demo> ${CMAKE_BINARY_DIR}/screenshots/editview ${PROJECT_SOURCE_DIR})
  set_tests_properties(editview_demo_shots PROPERTIES LABELS "app;editview;xvfb" TIMEOUT 300
                       ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_XCB_GL_INTEGRATION=none")
endif()
