// Short names of the metadata name spaces, for the document framework's sources and tests:
// one definition, so sources compiled together never define them twice.
#pragma once

#include "QVDocumentTypes.h"

namespace metans {
inline constexpr QVMetaDataNameSpace kUnknown = kQVMetaDataNameSpaceUnknown;
inline constexpr QVMetaDataNameSpace kGlobal = kQVMetaDataNameSpaceGlobal;
inline constexpr QVMetaDataNameSpace kEXIF = kQVMetaDataNameSpaceEXIF;
inline constexpr QVMetaDataNameSpace kTIFF = kQVMetaDataNameSpaceTIFF;
inline constexpr QVMetaDataNameSpace kIIM = kQVMetaDataNameSpaceIPTCIIM;
inline constexpr QVMetaDataNameSpace kIPTC = kQVMetaDataNameSpaceIPTC;
inline constexpr QVMetaDataNameSpace kGPS = kQVMetaDataNameSpaceGPS;
inline constexpr QVMetaDataNameSpace kXMP = kQVMetaDataNameSpaceXMP;
inline constexpr QVMetaDataNameSpace kPhotoshop = kQVMetaDataNameSpacePhotoshop;
inline constexpr QVMetaDataNameSpace kGPano = kQVMetaDataNameSpaceGPano;
inline constexpr QVMetaDataNameSpace kPLUS = kQVMetaDataNameSpacePLUS;
}  // namespace metans
