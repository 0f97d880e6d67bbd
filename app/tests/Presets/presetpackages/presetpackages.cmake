# The package tests make hostile archives (links, escaping names, bombs) with the zip library.
if(TARGET app_presetpackages_tests)
  target_link_libraries(app_presetpackages_tests PRIVATE PkgConfig::MINIZIP)
endif()
