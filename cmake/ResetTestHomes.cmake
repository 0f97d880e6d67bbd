# Empties each test binary's fallback home (test-home/<binary>) before a run, so that no test
# meets what a run of an older build left there: a catalogue of an older schema, settings, caches.
# Run by CTest as the setup of the fixture every such test requires (cmake -DHOMES=DIR -P this).
if(NOT HOMES)
  message(FATAL_ERROR "HOMES names no folder")
endif()
file(GLOB _homes LIST_DIRECTORIES true "${HOMES}/*_tests")
foreach(_home ${_homes})
  if(IS_DIRECTORY "${_home}")
    file(REMOVE_RECURSE "${_home}")
    file(MAKE_DIRECTORY "${_home}")
  endif()
endforeach()
