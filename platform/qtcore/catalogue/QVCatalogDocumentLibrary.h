// The document library's calls the catalogue makes (a file's metadata read, marks written into a
// file, a name's image type), bound at the first of them: a process that reads no file never loads it.
#pragma once

#include <QStringList>

#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVMetaData.h"
#include "QVMetaDataJpeg.h"
#include "QVMetaDataSidecar.h"

#define QV_CATALOG_DOCUMENT_CALLS(X)        \
  X(QVDocGetBounds)                         \
  X(QVDocGetColorProfile)                   \
  X(QVDocGetMetaData)                       \
  X(QVDocRelease)                           \
  X(QVImageFormatCreateDocFromFile)         \
  X(QVImageFormatCreateLensCorrectionData2) \
  X(QVImageFormatGetPreviews)               \
  X(QVImageFormatGetTypeFromName)           \
  X(QVImageFormatIsRawFile)                 \
  X(QVImageFormatIsTier1)                   \
  X(QVImageFormatOptionsCreate)             \
  X(QVImageFormatOptionsRelease)            \
  X(QVImageFormatOptionsSetMetaDataOnly)    \
  X(QVImageFormatSetRawConfigFiles)         \
  X(QVMetaDataCreate)                       \
  X(QVMetaDataGetAperture)                  \
  X(QVMetaDataGetArtistsCopy)               \
  X(QVMetaDataGetCameraSerialNumberCopy)    \
  X(QVMetaDataGetCityCopy)                  \
  X(QVMetaDataGetColorSpace)                \
  X(QVMetaDataGetCopyrightCopy)             \
  X(QVMetaDataGetCopyrightStatusCopy)       \
  X(QVMetaDataGetCopyrightURLCopy)          \
  X(QVMetaDataGetCountryCopy)               \
  X(QVMetaDataGetCreatorsContactInfoCopy)   \
  X(QVMetaDataGetCreditLineCopy)            \
  X(QVMetaDataGetDateTimeCopy)              \
  X(QVMetaDataGetDateTimeOriginalOffset)    \
  X(QVMetaDataGetDescriptionCopy)           \
  X(QVMetaDataGetDescriptionWriterCopy)     \
  X(QVMetaDataGetDimensions)                \
  X(QVMetaDataGetExposureBias)              \
  X(QVMetaDataGetExposureProgram)           \
  X(QVMetaDataGetFlag)                      \
  X(QVMetaDataGetFlash)                     \
  X(QVMetaDataGetFocalLength)               \
  X(QVMetaDataGetFocusDistance)             \
  X(QVMetaDataGetGPSAltitude)               \
  X(QVMetaDataGetGPSAltitudeRef)            \
  X(QVMetaDataGetGPSLatitude)               \
  X(QVMetaDataGetGPSLatitudeRefCopy)        \
  X(QVMetaDataGetGPSLongitude)              \
  X(QVMetaDataGetHeadlineCopy)              \
  X(QVMetaDataGetHierarchicalKeywordsCopy)  \
  X(QVMetaDataGetISO)                       \
  X(QVMetaDataGetISOCountryCodeCopy)        \
  X(QVMetaDataGetInstructionsCopy)          \
  X(QVMetaDataGetIntellectualGenreCopy)     \
  X(QVMetaDataGetJobIdentifierCopy)         \
  X(QVMetaDataGetJobTitleCopy)              \
  X(QVMetaDataGetKeywordsCopy)              \
  X(QVMetaDataGetLabelCopy)                 \
  X(QVMetaDataGetLensMakeCopy)              \
  X(QVMetaDataGetLensModelCopy)             \
  X(QVMetaDataGetMakeCopy)                  \
  X(QVMetaDataGetMeteringMode)              \
  X(QVMetaDataGetModelCopy)                 \
  X(QVMetaDataGetOrientation)               \
  X(QVMetaDataGetRating)                    \
  X(QVMetaDataGetResolution)                \
  X(QVMetaDataGetResolutionUnits)           \
  X(QVMetaDataGetRightsMarked)              \
  X(QVMetaDataGetRightsUsageCopy)           \
  X(QVMetaDataGetSceneCodeCopy)             \
  X(QVMetaDataGetShutterSpeed)              \
  X(QVMetaDataGetSourceCopy)                \
  X(QVMetaDataGetStateCopy)                 \
  X(QVMetaDataGetSubjectCodeCopy)           \
  X(QVMetaDataGetSublocationCopy)           \
  X(QVMetaDataGetTitleCopy)                 \
  X(QVMetaDataGetUserCommentsCopy)          \
  X(QVMetaDataGetWhiteBalance)              \
  X(QVMetaDataRelease)                      \
  X(QVMetaDataSetFlag)                      \
  X(QVMetaDataSetGPSLongitudeRefCopy)       \
  X(QVMetaDataSetLabel)                     \
  X(QVMetaDataSetRating)                    \
  X(QVMetaDataWriteJpeg)                    \
  X(QVMetaDataWriteXMPSidecar2)

// Each call by its own name and type.
struct QVCatalogDocumentCalls {
#define QV_CATALOG_DOCUMENT_FIELD(name) decltype(&::name) name = nullptr;
  QV_CATALOG_DOCUMENT_CALLS(QV_CATALOG_DOCUMENT_FIELD)
#undef QV_CATALOG_DOCUMENT_FIELD
};

namespace QVCatalogDocumentLibrary {

// The calls, the library loaded by the first (it stays for the process, as a linked one does);
// null when it cannot be loaded or lacks one of them (logged once).
const QVCatalogDocumentCalls* calls();

// The raw engine's camera descriptions (three files: the camera list, the cameras' sizes, the ISO
// ranges), handed to the library before any file is read: at once when it is loaded, else when it
// is. 0, or the library's result when it took them at once.
int setRawConfigFiles(const QStringList& files);

}  // namespace QVCatalogDocumentLibrary
