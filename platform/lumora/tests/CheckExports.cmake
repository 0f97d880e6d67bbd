# Checks that the engine library defines and exports every entry point (nm -D).
cmake_minimum_required(VERSION 3.25)
set(expected
  QVLumoraInit QVLumoraGetVersion QVLumoraDisableMatchReference QVLumoraIsCameraSupported
  QVLumoraIsCameraModelSupported QVLumoraLookupCameraData QVLumoraLookupFileCameraData QVLumoraDecode3
  QVLumoraDecodeForGPU
  QVLumoraBuildProxy4 QVLumoraBuildProxyFromData QVLumoraCreateCopy QVLumoraRelease QVLumoraBuildProxy3
  QVLumoraDecodeLinearRGB QVLumoraDecodeForGPULinearRGB QVLumoraFillChromaWithCFA QVLumoraConvertCFAToChroma
  QVLumoraPopulateCameraData QVLumoraPopulateLinearImageInfo QVLumoraReleaseCameraData
  QVLumoratCreateLinearizationTable QVLumoraGetLensMatch2 QVLumoraGetSceneInfo QVLumoraDecodeScene
  QVLumoraCreateLensMakersList QVLumoraCreateLensModelsList QVLumoraGetLensCorrectionLogging
  QVLumoraSetLensCorrectionLogging QVLumoraSetLensDatabaseFolder QVLumoraCreateLensProfile QVLumoraLensProfileMapRow
  QVLumoraLensProfileGetLensModel QVLumoraLensProfileRelease QVLumoraDumpQVRAWLENSPARAMS)
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[ \t]T (QVLumora[A-Za-z0-9]*)" found "${symbols}")
string(REGEX REPLACE "[ \t]T " "" found "${found}")
list(LENGTH expected want)
set(missing)
foreach(name ${expected})
  if(NOT name IN_LIST found)
    list(APPEND missing ${name})
  endif()
endforeach()
list(LENGTH found have)
if(missing OR NOT have EQUAL want)
  message(FATAL_ERROR "exported engine functions: ${have} of ${want}; missing: ${missing}; found: ${found}")
endif()
message(STATUS "all ${want} engine functions exported")
