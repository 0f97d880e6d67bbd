/* The metadata C interface: the metadata object's handle, its field-name constants, and the
   services that need no handle (orientation arithmetic, texts of EXIF codes, name corrections). */
#ifndef QVDOCUMENT_QVMETADATA_H
#define QVDOCUMENT_QVMETADATA_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include "QVDocumentTypes.h"

QV_EXTERN_C_BEGIN

/* Field names of the metadata model: each constant's text is the field name the model keys
   its entries by. Most are the part of the constant's name after kQVMetaData. */
QV_EXPORT extern const CFStringRef kQVMetaDataMake;
QV_EXPORT extern const CFStringRef kQVMetaDataModel;
QV_EXPORT extern const CFStringRef kQVMetaDataLensSerialNumber;
QV_EXPORT extern const CFStringRef kQVMetaDataEXIFIFDOffset;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSIFDOffset;
QV_EXPORT extern const CFStringRef kQVMetaDataOrientation;
QV_EXPORT extern const CFStringRef kQVMetaDataCameraOrientation;
QV_EXPORT extern const CFStringRef kQVMetaDataResolutionUnit;
QV_EXPORT extern const CFStringRef kQVMetaDataXResolution;
QV_EXPORT extern const CFStringRef kQVMetaDataYResolution;
QV_EXPORT extern const CFStringRef kQVMetaDataSoftware;
QV_EXPORT extern const CFStringRef kQVMetaDataDateTime;
QV_EXPORT extern const CFStringRef kQVMetaDataOffsetTime;
QV_EXPORT extern const CFStringRef kQVMetaDataOffsetTimeOriginal;
QV_EXPORT extern const CFStringRef kQVMetaDataDateCreated;
QV_EXPORT extern const CFStringRef kQVMetaDataImageWidth;
QV_EXPORT extern const CFStringRef kQVMetaDataImageLength;
QV_EXPORT extern const CFStringRef kQVMetaDataBitsPerSample;
QV_EXPORT extern const CFStringRef kQVMetaDataSamplesPerPixel;
QV_EXPORT extern const CFStringRef kQVMetaDataExposureTime;
QV_EXPORT extern const CFStringRef kQVMetaDataFNumber;
QV_EXPORT extern const CFStringRef kQVMetaDataExposureProgram;
QV_EXPORT extern const CFStringRef kQVMetaDataDimensions;
QV_EXPORT extern const CFStringRef kQVMetaDataSpectralSensitivity;
QV_EXPORT extern const CFStringRef kQVMetaDataISOSpeedRatings;
QV_EXPORT extern const CFStringRef kQVMetaDataOptoelectricConversionFactor;
QV_EXPORT extern const CFStringRef kQVMetaDataExifVersion;
QV_EXPORT extern const CFStringRef kQVMetaDataDateTimeOriginal;
QV_EXPORT extern const CFStringRef kQVMetaDataComponentsConfiguration;
QV_EXPORT extern const CFStringRef kQVMetaDataCompressedBitsPerPixel;
QV_EXPORT extern const CFStringRef kQVMetaDataShutterSpeedValue;
QV_EXPORT extern const CFStringRef kQVMetaDataApertureValue;
QV_EXPORT extern const CFStringRef kQVMetaDataBrightnessValue;
QV_EXPORT extern const CFStringRef kQVMetaDataExposureBiasValue;
QV_EXPORT extern const CFStringRef kQVMetaDataMaxApertureValue;
QV_EXPORT extern const CFStringRef kQVMetaDataSubjectDistance;
QV_EXPORT extern const CFStringRef kQVMetaDataMeteringMode;
QV_EXPORT extern const CFStringRef kQVMetaDataLightSource;
QV_EXPORT extern const CFStringRef kQVMetaDataFlash;
QV_EXPORT extern const CFStringRef kQVMetaDataFocalLength;
QV_EXPORT extern const CFStringRef kQVMetaDataSubjectArea;
QV_EXPORT extern const CFStringRef kQVMetaDataMakerNote;
QV_EXPORT extern const CFStringRef kQVMetaDataUserComment;
QV_EXPORT extern const CFStringRef kQVMetaDataSubSecTime;
QV_EXPORT extern const CFStringRef kQVMetaDataSubSecTimeOriginal;
QV_EXPORT extern const CFStringRef kQVMetaDataSubSecTimeDigitized;
QV_EXPORT extern const CFStringRef kQVMetaDataFlashpixVersion;
QV_EXPORT extern const CFStringRef kQVMetaDataColorSpace;
QV_EXPORT extern const CFStringRef kQVMetaDataPixelXDimension;
QV_EXPORT extern const CFStringRef kQVMetaDataPixelYDimension;
QV_EXPORT extern const CFStringRef kQVMetaDataRelatedSoundFile;
QV_EXPORT extern const CFStringRef kQVMetaDataFlashEnergy;
QV_EXPORT extern const CFStringRef kQVMetaDataSpatialFrequencyResponse;
QV_EXPORT extern const CFStringRef kQVMetaDataFocalPlaneXResolution;
QV_EXPORT extern const CFStringRef kQVMetaDataFocalPlaneYResolution;
QV_EXPORT extern const CFStringRef kQVMetaDataFocalPlaneResolutionUnit;
QV_EXPORT extern const CFStringRef kQVMetaDataSubjectLocation;
QV_EXPORT extern const CFStringRef kQVMetaDataExposureIndex;
QV_EXPORT extern const CFStringRef kQVMetaDataSensingMethod;
QV_EXPORT extern const CFStringRef kQVMetaDataFileSource;
QV_EXPORT extern const CFStringRef kQVMetaDataSceneType;
QV_EXPORT extern const CFStringRef kQVMetaDataCFAPattern;
QV_EXPORT extern const CFStringRef kQVMetaDataCustomRendered;
QV_EXPORT extern const CFStringRef kQVMetaDataExposureMode;
QV_EXPORT extern const CFStringRef kQVMetaDataWhiteBalance;
QV_EXPORT extern const CFStringRef kQVMetaDataDigitalZoomRatio;
QV_EXPORT extern const CFStringRef kQVMetaDataFocalLengthIn35mmFilm;
QV_EXPORT extern const CFStringRef kQVMetaDataSceneCaptureType;
QV_EXPORT extern const CFStringRef kQVMetaDataGainControl;
QV_EXPORT extern const CFStringRef kQVMetaDataContrast;
QV_EXPORT extern const CFStringRef kQVMetaDataSaturation;
QV_EXPORT extern const CFStringRef kQVMetaDataSharpness;
QV_EXPORT extern const CFStringRef kQVMetaDataDeviceSettingDescription;
QV_EXPORT extern const CFStringRef kQVMetaDataSubjectDistanceRange;
QV_EXPORT extern const CFStringRef kQVMetaDataImageUniqueID;
QV_EXPORT extern const CFStringRef kQVMetaDataIsMergedHDR;
QV_EXPORT extern const CFStringRef kQVMetaDataIsMergedPanorama;
QV_EXPORT extern const CFStringRef kQVMetaDataLensMake;
QV_EXPORT extern const CFStringRef kQVMetaDataLensModel;
QV_EXPORT extern const CFStringRef kQVMetaDataLensID;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSVersionID;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSLatitudeRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSLatitude;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSLongitudeRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSLongitude;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSAltitudeRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSAltitude;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSTimeStamp;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSSatellites;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSStatus;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSMeasureMode;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDOP;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSSpeedRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSSpeed;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSTrackRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSTrack;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSImgDirectionRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSImgDirection;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSMapDatum;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestLatitudeRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestLatitude;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestLongitudeRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestLongitude;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestBearingRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestBearing;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestDistanceRef;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDestDistance;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSProcessingMethod;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSAreaInformat;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDateStamp;
QV_EXPORT extern const CFStringRef kQVMetaDataGPSDifferential;
QV_EXPORT extern const CFStringRef kQVMetaDataDuration;
QV_EXPORT extern const CFStringRef kQVMetaDataTitle;
QV_EXPORT extern const CFStringRef kQVMetaDataDescription;
QV_EXPORT extern const CFStringRef kQVMetaDataKeywords;
QV_EXPORT extern const CFStringRef kQVMetaDataHierarchicalKeywords;
QV_EXPORT extern const CFStringRef kQVMetaDataCopyright;
QV_EXPORT extern const CFStringRef kQVMetaDataLicensorURL;
QV_EXPORT extern const CFStringRef kQVMetaDataArtist;
QV_EXPORT extern const CFStringRef kQVMetaDataRating;
QV_EXPORT extern const CFStringRef kQVMetaDataLabel;
QV_EXPORT extern const CFStringRef kQVMetaDataDateImageModified;
QV_EXPORT extern const CFStringRef kQVMetaDataComments;
QV_EXPORT extern const CFStringRef kQVMetaDataSublocation;
QV_EXPORT extern const CFStringRef kQVMetaDataLanguage;
QV_EXPORT extern const CFStringRef kQVMetaDataUsageRights;
QV_EXPORT extern const CFStringRef kQVMetaDataCopyrightStatus;
QV_EXPORT extern const CFStringRef kQVMetaDataRightsMarked;
QV_EXPORT extern const CFStringRef kQVMetaDataCopyrightURL;
QV_EXPORT extern const CFStringRef kQVMetaDataJobTitle;
QV_EXPORT extern const CFStringRef kQVMetaDataHeadline;
QV_EXPORT extern const CFStringRef kQVMetaDataSubjectCode;
QV_EXPORT extern const CFStringRef kQVMetaDataDescriptionWriter;
QV_EXPORT extern const CFStringRef kQVMetaDataIntellectualGenre;
QV_EXPORT extern const CFStringRef kQVMetaDataSceneCode;
QV_EXPORT extern const CFStringRef kQVMetaDataJobIdentifier;
QV_EXPORT extern const CFStringRef kQVMetaDataInstructions;
QV_EXPORT extern const CFStringRef kQVMetaDataCreditLine;
QV_EXPORT extern const CFStringRef kQVMetaDataCity;
QV_EXPORT extern const CFStringRef kQVMetaDataState;
QV_EXPORT extern const CFStringRef kQVMetaDataSource;
QV_EXPORT extern const CFStringRef kQVMetaDataCountry;
QV_EXPORT extern const CFStringRef kQVMetaDataISOCountryCode;
QV_EXPORT extern const CFStringRef kQVMetaDataIptcDigest;
QV_EXPORT extern const CFStringRef kQVMetaDataSidecarForExtension;
QV_EXPORT extern const CFStringRef kQVMetaDataLensInfo;
QV_EXPORT extern const CFStringRef kQVMetaDataLensMinFocalLength;
QV_EXPORT extern const CFStringRef kQVMetaDataLensMaxFocalLength;
QV_EXPORT extern const CFStringRef kQVMetaDataLensMinAperture;
QV_EXPORT extern const CFStringRef kQVMetaDataLensMaxAperture;
QV_EXPORT extern const CFStringRef kQVMetaDataFocusDistance;
QV_EXPORT extern const CFStringRef kQVMetaDataZelkSettingsGuid;
QV_EXPORT extern const CFStringRef kQVMetaDataZelkExportData;
/* Constants whose text is not their name. */
QV_EXPORT extern const CFStringRef kQVMetaDataCameraSerialNumber; /* SerialNumber */
QV_EXPORT extern const CFStringRef kQVMetaData35mmScaleFactor; /* ScaleFactor35efl */
QV_EXPORT extern const CFStringRef kQVMetaDataWebStatementOfRights; /* WebStatement */
QV_EXPORT extern const CFStringRef kQVMetaDataDateMetadataModified; /* MetadataDate */
QV_EXPORT extern const CFStringRef kQVMetaDataZarvoFlag; /* UserSelectedFlag */
QV_EXPORT extern const CFStringRef kQVMetaDataContactAddress; /* ContactInfoAddress */
QV_EXPORT extern const CFStringRef kQVMetaDataContactCity; /* ContactInfoCity */
QV_EXPORT extern const CFStringRef kQVMetaDataContactState; /* ContactInfoState */
QV_EXPORT extern const CFStringRef kQVMetaDataContactPostalCode; /* ContactInfoPostalCode */
QV_EXPORT extern const CFStringRef kQVMetaDataContactCountry; /* ContactInfoCountry */
QV_EXPORT extern const CFStringRef kQVMetaDataContactPhone; /* ContactInfoPhone */
QV_EXPORT extern const CFStringRef kQVMetaDataContactEmail; /* ContactInfoEmail */
QV_EXPORT extern const CFStringRef kQVMetaDataContactWebsite; /* ContactInfoWebsite */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaType; /* PanoramaProjectionType */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaType_Equirectangular; /* equirectangular */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaType_Cylindrical; /* cylindrical */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaFullWidth; /* PanoramaFullPanoWidthPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaFullHeight; /* PanoramaFullPanoHeightPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropLeft; /* PanoramaCroppedAreaLeftPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropTop; /* PanoramaCroppedAreaTopPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropWidth; /* PanoramaCroppedAreaImageWidthPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropHeight; /* PanoramaCroppedAreaImageHeightPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataZelkRef; /* ZelkGuid */

/* The object: references. */

/* A new empty object with one reference. */
QV_EXPORT QVMetaDataRef QVMetaDataCreate(void);
/* A missing handle is logged (1005) and nothing else happens. */
QV_EXPORT void QVMetaDataRetain(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataRelease(QVMetaDataRef metaData);

/* Services without a handle. */

/* "Unknown", "Global", "EXIF", "TIFF", "IPTC-IIM", "IPTC", "GPS", "XMP", "Photoshop",
   "Photomechanic", "zarvo", "GPano" for 0 to 11; "Invalid Namespace Value" otherwise. New string. */
QV_EXPORT CFStringRef QVMetaDataGetNamespaceStringCopy(QVMetaDataNameSpace nameSpace);

/* Orientations are EXIF codes 1 to 8 (0 none). True for 1 to 8. */
QV_EXPORT bool QVMetaDataCheckOrientationValid(QVMetaDataOrientation orientation);
/* The orientation after turning one by a direction (1 none, 2 a quarter turn clockwise, 3
   counter-clockwise, 4 a half turn); 0 when the table has no such pair. */
QV_EXPORT QVMetaDataOrientation QVMetaDataCalculateOrientation(QVMetaDataOrientation orientation,
                                                               QVCoreRotateDirection direction);
/* The direction that turns one orientation into another; 1 when no direction does. */
QV_EXPORT QVCoreRotateDirection QVMetaDataCalcRotateDirection(QVMetaDataOrientation from,
                                                                  QVMetaDataOrientation to);
/* The orientation turned by the direction that turns 1 into applied (1, 6, 8 or 3; any other
   applied orientation turns nothing). */
QV_EXPORT QVMetaDataOrientation QVMetaDataOrientationCombine(QVMetaDataOrientation orientation,
                                                             QVMetaDataOrientation applied);

/* Display texts of EXIF codes, looked up in the translation table with the English text as key.
   New strings; none for a value without a text. */
QV_EXPORT CFStringRef QVMetaDataCreateExposureProgramString(uint16_t value);
/* Values above 6 give "Other". */
QV_EXPORT CFStringRef QVMetaDataCreateMeteringModeString(uint16_t value);
QV_EXPORT CFStringRef QVMetaDataCreateFlashString(uint16_t value);
QV_EXPORT CFStringRef QVMetaDataCreateWhiteBalanceString(uint16_t value);

/* Corrected camera names: the first correction whose alias equals the model without regard to
   case hands out copies of its make and model where it has them and sets found. Every argument
   is required (1005 logged); the outputs are cleared first; answers 0. */
QV_EXPORT int QVMetaDataCorrectCameraModel(CFStringRef make, CFStringRef model, CFStringRef* outMake,
                                           CFStringRef* outModel, bool* outFound);
/* The same for lens models: a matching alias hands out a copy of its replacement when it has one. */
QV_EXPORT int QVMetaDataCorrectLensModel(CFStringRef lensMake, CFStringRef lensModel, CFStringRef* outModel,
                                         bool* outFound);
/* The 18 lens makers' names in search order. New array. */
QV_EXPORT CFArrayRef QVMetaDataMakeLensMfgList(void);
/* The first lens maker's name found anywhere in the text without regard to case; none when no
   name occurs. New string. */
QV_EXPORT CFStringRef QVMetaDataGuessLensMakeCopy(CFStringRef lensModel);

QV_EXTERN_C_END

#endif
