# menus_demo: the edit menus of the program's main window as JSON (test tooling, never installed),
# a wrapper over tool/menus_demo.sh with the program named; editmenus_demo runs it under Xvfb
# with a window manager and checks both menu bars.
if(TARGET Vintrel AND TARGET app_editmenus_tests AND NOT ZELK_SANITIZE STREQUAL "thread")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/app/tests/editmenus/menus_demo
       CONTENT "#!/bin/sh\nVINTREL=$<TARGET_FILE:Vintrel> exec sh ${CMAKE_CURRENT_LIST_DIR}/tool/menus_demo.sh \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  add_test(NAME editmenus_demo
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh --window-manager sh ${CMAKE_CURRENT_LIST_DIR}/tool/demo_check.sh
                   ${CMAKE_BINARY_DIR}/app/tests/editmenus/menus_demo ${CMAKE_BINARY_DIR}/screenshots/editmenus
                   ${PROJECT_SOURCE_DIR})
  set_tests_properties(editmenus_demo PROPERTIES LABELS "app;editmenus;xvfb" TIMEOUT 240
                       ENVIRONMENT "SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots;QT_QPA_PLATFORM=xcb")
endif()
