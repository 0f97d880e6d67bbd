# The sidecar embed's tool, which the program test xvfbwm_embed_sidecar.sh drives under a window manager.
if(TARGET app_embedmetadata_tests)
  add_executable(sidecar_embed ${CMAKE_CURRENT_LIST_DIR}/tool/SidecarEmbedTool.cpp)
  target_compile_options(sidecar_embed PRIVATE ${ZELK_TEST_COMPILE_OPTIONS})
  target_link_libraries(sidecar_embed PRIVATE VintrelApp Qt6::Widgets)
  set_target_properties(sidecar_embed PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/tests/embedmetadata)
  add_dependencies(app_embedmetadata_tests sidecar_embed)
endif()
