/* The metadata C interface: the metadata object's handle, its field-name constants, and the
   services that need no handle (orientation arithmetic, texts of EXIF codes, name corrections). */
#ifndef QVDOCUMENT_QVMETADATA_H
#define QVDOCUMENT_QVMETADATA_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVDate.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVMetaDataTypes.h"
#include "QVStream.h"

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
QV_EXPORT extern const CFStringRef kQVMetaDataCameraSerialNumber;           /* SerialNumber */
QV_EXPORT extern const CFStringRef kQVMetaData35mmScaleFactor;              /* ScaleFactor35efl */
QV_EXPORT extern const CFStringRef kQVMetaDataWebStatementOfRights;         /* WebStatement */
QV_EXPORT extern const CFStringRef kQVMetaDataDateMetadataModified;         /* MetadataDate */
QV_EXPORT extern const CFStringRef kQVMetaDataZarvoFlag;                    /* UserSelectedFlag */
QV_EXPORT extern const CFStringRef kQVMetaDataContactAddress;               /* ContactInfoAddress */
QV_EXPORT extern const CFStringRef kQVMetaDataContactCity;                  /* ContactInfoCity */
QV_EXPORT extern const CFStringRef kQVMetaDataContactState;                 /* ContactInfoState */
QV_EXPORT extern const CFStringRef kQVMetaDataContactPostalCode;            /* ContactInfoPostalCode */
QV_EXPORT extern const CFStringRef kQVMetaDataContactCountry;               /* ContactInfoCountry */
QV_EXPORT extern const CFStringRef kQVMetaDataContactPhone;                 /* ContactInfoPhone */
QV_EXPORT extern const CFStringRef kQVMetaDataContactEmail;                 /* ContactInfoEmail */
QV_EXPORT extern const CFStringRef kQVMetaDataContactWebsite;               /* ContactInfoWebsite */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaType;                 /* PanoramaProjectionType */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaType_Equirectangular; /* equirectangular */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaType_Cylindrical;     /* cylindrical */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaFullWidth;            /* PanoramaFullPanoWidthPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaFullHeight;           /* PanoramaFullPanoHeightPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropLeft;             /* PanoramaCroppedAreaLeftPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropTop;              /* PanoramaCroppedAreaTopPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropWidth;            /* PanoramaCroppedAreaImageWidthPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataPanoramaCropHeight;           /* PanoramaCroppedAreaImageHeightPixels */
QV_EXPORT extern const CFStringRef kQVMetaDataZelkRef;                      /* ZelkGuid */

/* The object. Create and Copy functions hand out a new reference, Get functions lend one
   that stays valid while the object holds it; setters retain what they keep. Unless a function
   says otherwise, a missing handle or required pointer is logged (1005) and the function answers
   1005, none, false or does nothing. Getters with out-parameters clear them first. */

/* A new empty object with one reference. */
QV_EXPORT QVMetaDataRef QVMetaDataCreate(void);
/* A missing handle is logged (1005) and nothing else happens. */
QV_EXPORT void QVMetaDataRetain(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataRelease(QVMetaDataRef metaData);
/* A copy of the fields and the raw XMP and IPTC blocks (not the XMP for save, the IPTC digest,
   the thumbnail or the smart resource). */
QV_EXPORT int QVMetaDataCreateCopy(QVMetaDataRef metaData, QVMetaDataRef* outCopy);
/* The other's fields replace or join this object's. */
QV_EXPORT int QVMetaDataMerge(QVMetaDataRef metaData, QVMetaDataRef other);
/* Promotes the source values into the Global namespace. */
QV_EXPORT int QVMetaDataReconcile(QVMetaDataRef metaData);
/* Flag 1 the search text, 2 and 3 the field listing; 0 and others none. New string. */
QV_EXPORT CFStringRef QVMetaDataShowCopy(QVMetaDataRef metaData, QVMetaDataShowFlags flags);
/* Whether the field has an entry in the namespace. */
QV_EXPORT bool QVMetaDataHasValue(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, CFStringRef field);
/* The entry's string, borrowed; none when absent. */
QV_EXPORT CFStringRef QVMetaDataGetStringValue(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace,
                                               CFStringRef field);
/* Whether any field lives in the namespace. */
QV_EXPORT bool QVMetaDataHasNameSpaceTags(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace);

/* Raw blocks and codecs. */

/* Flags of QVMetaDataSetRawXMP: parse the packet into the fields, keep existing fields, keep
   the packet as the XMP to save instead of as the raw XMP. */
enum { kQVMetaDataXMPParse = 1, kQVMetaDataXMPNoOverwrite = 2, kQVMetaDataXMPForSave = 4 };
/* Keeps the packet (retained); with kQVMetaDataXMPParse answers the parse's code, else 0. */
QV_EXPORT int QVMetaDataSetRawXMP(QVMetaDataRef metaData, CFDataRef packet, uint32_t flags);
QV_EXPORT CFDataRef QVMetaDataGetRawXMP(QVMetaDataRef metaData);
QV_EXPORT CFDataRef QVMetaDataGetXMPForSave(QVMetaDataRef metaData);
/* Drops the raw XMP packet, its extended packet and the packet kept for saving: a file written
   from the object then carries XMP built from its fields alone. */
QV_EXPORT void QVMetaDataRemoveRawXMP(QVMetaDataRef metaData);
/* A packet of every field (over the raw packet when one is held), or none when no field was
   written. flags must be 0 (1005 otherwise). */
QV_EXPORT int QVMetaDataGetXMP(QVMetaDataRef metaData, CFDataRef* outPacket, uint32_t flags);
/* The given packet with every field of the object written into it (a new packet); the given
   packet is not changed. */
QV_EXPORT int QVMetaDataMergeXMP(CFDataRef packet, QVMetaDataRef metaData, CFDataRef* outPacket);
/* Keeps the block (retained); with flag 1 parses it and answers the parse's code. */
QV_EXPORT int QVMetaDataSetRawIptc(QVMetaDataRef metaData, CFDataRef block, uint32_t flags);
QV_EXPORT CFDataRef QVMetaDataGetRawIptc(QVMetaDataRef metaData);
/* An IPTC-IIM block of the fields (the raw block when nothing new was made), or none. */
QV_EXPORT CFDataRef QVMetaDataGetIptcCopy(QVMetaDataRef metaData, bool force);
/* Reads an EXIF block ("Exif\0\0" header optional); only the EXIF namespace (2) is accepted. */
QV_EXPORT int QVMetaDataLoadData(QVMetaDataRef metaData, CFDataRef block, QVMetaDataNameSpace nameSpace,
                                 bool loadThumbnail);
/* Reads a TIFF file's main, EXIF and GPS directories. */
QV_EXPORT int QVMetaDataLoadFromTiff(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, CFURLRef url);
QV_EXPORT int QVMetaDataLoadFromTiffStream(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, QVStreamRef stream);
/* Reads fields from strings keyed by lower-cased XMP property names. */
QV_EXPORT int QVMetaDataLoadCFDictionary(QVMetaDataRef metaData, CFDictionaryRef dictionary);
/* An EXIF block of the fields in the byte order. */
QV_EXPORT int QVMetaDataCreateExifData(QVMetaDataRef metaData, QVStreamByteOrder byteOrder, CFDataRef* outBlock);
/* Writes the EXIF and GPS directories (and the thumbnail) into a TIFF file in place. */
QV_EXPORT int QVMetaDataAppendToTiffFile(QVMetaDataRef metaData, CFURLRef url);
/* The EXIF thumbnail and the legacy smart-photo resource: kept retained, lent. */
QV_EXPORT void QVMetaDataSetThumbnail(QVMetaDataRef metaData, QVImageRef image);
QV_EXPORT QVImageRef QVMetaDataGetThumbnail(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetSmartRSRC(QVMetaDataRef metaData, QVSmartRSRCRef record);
QV_EXPORT QVSmartRSRCRef QVMetaDataGetSmartRSRC(QVMetaDataRef metaData);
/* The IPTC digest recorded with the photo (Global "IptcDigest"), borrowed. */
QV_EXPORT CFDataRef QVMetaDataGetIptcDigest(QVMetaDataRef metaData);
/* Only 16 bytes are stored; another length answers 1005 without logging. */
QV_EXPORT int QVMetaDataSetIptcDigest(QVMetaDataRef metaData, CFDataRef digest);
/* Whether two digests hold the same bytes; a missing one is logged (1005) and gives false. */
QV_EXPORT bool QVMetaDataCompareIptcDigest(CFDataRef digest, CFDataRef other);

/* Camera, lens and exposure. Strings are Global fields; Copy getters give new strings. */
QV_EXPORT CFStringRef QVMetaDataGetMakeCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetModelCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetLensMakeCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetLensModelCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetLensIDCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetCameraSerialNumberCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetLensSerialNumberCopy(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetMake(QVMetaDataRef metaData, CFStringRef make);
QV_EXPORT void QVMetaDataSetModel(QVMetaDataRef metaData, CFStringRef model);
QV_EXPORT void QVMetaDataSetLensMake(QVMetaDataRef metaData, CFStringRef lensMake);
QV_EXPORT void QVMetaDataSetLensModel(QVMetaDataRef metaData, CFStringRef lensModel);
QV_EXPORT int QVMetaDataSetLensID(QVMetaDataRef metaData, CFStringRef lensID);
QV_EXPORT int QVMetaDataSetCameraSerialNumber(QVMetaDataRef metaData, CFStringRef serialNumber);
QV_EXPORT int QVMetaDataSetLensSerialNumber(QVMetaDataRef metaData, CFStringRef serialNumber);
QV_EXPORT bool QVMetaDataGetISO(QVMetaDataRef metaData, int32_t* outISO);
QV_EXPORT void QVMetaDataSetISO(QVMetaDataRef metaData, int32_t iso);
/* Display texts: "ISO 200", "1/125", "f/2.8", "EV -0.67", "50 mm". */
QV_EXPORT CFStringRef QVMetaDataGetISOCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetShutterSpeedCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetApertureCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetExposureBiasCopy(QVMetaDataRef metaData);
QV_EXPORT CFStringRef QVMetaDataGetFocalLengthCopy(QVMetaDataRef metaData);
/* The f-number ("FNumber") as a float or a rational, and the aperture value ("ApertureValue"). */
QV_EXPORT bool QVMetaDataGetAperture(QVMetaDataRef metaData, float* outFNumber);
QV_EXPORT bool QVMetaDataGetApertureRational(QVMetaDataRef metaData, QVRational* outFNumber);
QV_EXPORT bool QVMetaDataGetApertureValueRational(QVMetaDataRef metaData, QVRational* outAperture);
QV_EXPORT void QVMetaDataSetAperture(QVMetaDataRef metaData, QVRational fNumber);
/* "ExposureTime" and "ExposureBiasValue". */
QV_EXPORT void QVMetaDataSetShutterSpeed(QVMetaDataRef metaData, QVRational exposureTime);
QV_EXPORT bool QVMetaDataGetShutterSpeed(QVMetaDataRef metaData, QVRational* outExposureTime);
QV_EXPORT void QVMetaDataSetExposureBias(QVMetaDataRef metaData, QVRational bias);
QV_EXPORT bool QVMetaDataGetExposureBias(QVMetaDataRef metaData, QVRational* outBias);
/* EXIF "FocalLength". */
QV_EXPORT void QVMetaDataSetFocalLength(QVMetaDataRef metaData, QVRational focalLength);
QV_EXPORT bool QVMetaDataGetFocalLength(QVMetaDataRef metaData, QVRational* outFocalLength);
QV_EXPORT int QVMetaDataSet35mmFocalLengthEquivalent(QVMetaDataRef metaData, float focalLength);
QV_EXPORT bool QVMetaDataGet35mmFocalLengthEquivalent(QVMetaDataRef metaData, float* outFocalLength);
QV_EXPORT int QVMetaDataSet35mmScaleFactor(QVMetaDataRef metaData, float scale);
QV_EXPORT bool QVMetaDataGet35mmScaleFactor(QVMetaDataRef metaData, float* outScale);
/* Computes nothing: the out-parameter becomes 0 and the answer is false. */
QV_EXPORT bool QVMetaDataCalc35mmScaleFactor(QVMetaDataRef metaData, int32_t* outScale);
QV_EXPORT bool QVMetaDataGetFocusDistance(QVMetaDataRef metaData, float* outDistance);
/* A negative distance answers 1005; a missing handle is logged and answers 0. */
QV_EXPORT int QVMetaDataSetFocusDistance(QVMetaDataRef metaData, float distance);
/* EXIF codes, cut to 16 bits when stored. */
QV_EXPORT int QVMetaDataSetExposureProgram(QVMetaDataRef metaData, int32_t value);
QV_EXPORT int QVMetaDataSetMeteringMode(QVMetaDataRef metaData, int32_t value);
QV_EXPORT int QVMetaDataSetFlash(QVMetaDataRef metaData, int32_t value);
QV_EXPORT int QVMetaDataSetWhiteBalance(QVMetaDataRef metaData, int32_t value);
QV_EXPORT bool QVMetaDataGetExposureProgram(QVMetaDataRef metaData, uint16_t* outValue);
QV_EXPORT bool QVMetaDataGetMeteringMode(QVMetaDataRef metaData, uint16_t* outValue);
QV_EXPORT bool QVMetaDataGetFlash(QVMetaDataRef metaData, uint16_t* outValue);
QV_EXPORT bool QVMetaDataGetWhiteBalance(QVMetaDataRef metaData, uint16_t* outValue);

/* Dates and time. */

/* "DateTimeOriginal", else "DateTime"; a new reference or none. */
QV_EXPORT QVDateRef QVMetaDataGetDateTimeCopy(QVMetaDataRef metaData);
/* A missing date is logged (1005) and nothing is stored. */
QV_EXPORT void QVMetaDataSetDateTime(QVMetaDataRef metaData, QVDateRef date);
QV_EXPORT void QVMetaDataSetDateTimeOriginal(QVMetaDataRef metaData, QVDateRef date);
/* Global "MetadataDate". */
QV_EXPORT QVDateRef QVMetaDataGetMetaDataModifiedDateTimeCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetMetaDataModifiedDateTime(QVMetaDataRef metaData, QVDateRef date);
/* EXIF "OffsetTime" and "OffsetTimeOriginal" ("+05:30") in seconds east of UTC; true when the
   text exists. The first getter leaves its out-parameter alone when there is no text. */
QV_EXPORT bool QVMetaDataGetDateTimeOffset(QVMetaDataRef metaData, int32_t* outSeconds);
QV_EXPORT bool QVMetaDataGetDateTimeOriginalOffset(QVMetaDataRef metaData, int32_t* outSeconds);
QV_EXPORT void QVMetaDataSetDateTimeOffset(QVMetaDataRef metaData, int32_t seconds);
QV_EXPORT void QVMetaDataSetDateTimeOriginalOffset(QVMetaDataRef metaData, int32_t seconds);
/* Seconds, 0 to 86400 (others 1005); a missing handle is logged and the setter answers 0. */
QV_EXPORT bool QVMetaDataGetDuration(QVMetaDataRef metaData, int32_t* outSeconds);
QV_EXPORT int QVMetaDataSetDuration(QVMetaDataRef metaData, int32_t seconds);

/* GPS (namespace GPS). */

/* Mode 0 "lat,lon" in decimal degrees, 1 degrees, minutes and seconds; others none. */
QV_EXPORT CFStringRef QVMetaDataGetGPSCopy(QVMetaDataRef metaData, int32_t mode);
/* Takes every GPS field away (the GPS namespace's, and a "GPS..." field promoted to another
   namespace, and the position properties of the raw XMP packets), so that a file written from
   the object tells no position. */
QV_EXPORT void QVMetaDataRemoveGPS(QVMetaDataRef metaData);
/* Takes the field of that name away in every namespace (EXIF, XMP, Global ...), and its
   properties and datasets out of the raw XMP packets and IPTC block the object holds (a field
   of the creator's contact takes the packets' whole contact structure). */
QV_EXPORT void QVMetaDataRemoveField(QVMetaDataRef metaData, CFStringRef name);
QV_EXPORT void QVMetaDataSetGPSVersion(QVMetaDataRef metaData, CFStringRef version);
QV_EXPORT void QVMetaDataSetGPSLatitude(QVMetaDataRef metaData, _QVGPSCoordinate latitude);
QV_EXPORT bool QVMetaDataGetGPSLatitude(QVMetaDataRef metaData, _QVGPSCoordinate* outLatitude);
QV_EXPORT void QVMetaDataSetGPSLongitude(QVMetaDataRef metaData, _QVGPSCoordinate longitude);
QV_EXPORT bool QVMetaDataGetGPSLongitude(QVMetaDataRef metaData, _QVGPSCoordinate* outLongitude);
/* "N" or "S"; a missing text stores an empty value. */
QV_EXPORT void QVMetaDataSetGPSLatitudeRef(QVMetaDataRef metaData, CFStringRef ref);
QV_EXPORT CFStringRef QVMetaDataGetGPSLatitudeRefCopy(QVMetaDataRef metaData);
/* "E" or "W"; a missing text is logged (1005) and nothing is stored. The getter keeps its
   historical name. */
QV_EXPORT void QVMetaDataSetGPSLongitudeRef(QVMetaDataRef metaData, CFStringRef ref);
QV_EXPORT CFStringRef QVMetaDataSetGPSLongitudeRefCopy(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetGPSAltitude(QVMetaDataRef metaData, QVRational altitude);
QV_EXPORT bool QVMetaDataGetGPSAltitude(QVMetaDataRef metaData, QVRational* outAltitude);
/* 0 above sea level, 1 below; others answer 1005 without logging. */
QV_EXPORT int QVMetaDataSetGPSAltitudeRef(QVMetaDataRef metaData, int32_t ref);
QV_EXPORT bool QVMetaDataGetGPSAltitudeRef(QVMetaDataRef metaData, int32_t* outRef);
/* "GPSImgDirection". */
QV_EXPORT void QVMetaDataSetGPSDirection(QVMetaDataRef metaData, QVRational direction);
QV_EXPORT bool QVMetaDataGetGPSDirection(QVMetaDataRef metaData, QVRational* outDirection);
/* A missing text is logged (1005). */
QV_EXPORT void QVMetaDataSetGPSMapDatum(QVMetaDataRef metaData, CFStringRef datum);
/* The date's year, month and day as "%d:%02d:%02d"; read back as a new date. */
QV_EXPORT void QVMetaDataSetGPSDateStamp(QVMetaDataRef metaData, QVDateRef date);
QV_EXPORT bool QVMetaDataGetGPSDateStamp(QVMetaDataRef metaData, QVDateRef* outDate);
/* The date's hour, minute and second as three rationals; read back as a new date whose year,
   month and day are 0. */
QV_EXPORT void QVMetaDataSetGPSTimeStamp(QVMetaDataRef metaData, QVDateRef date);
QV_EXPORT bool QVMetaDataGetGPSTimeStamp(QVMetaDataRef metaData, QVDateRef* outDate);

/* Image geometry and format. */

QV_EXPORT bool QVMetaDataGetOrientation(QVMetaDataRef metaData, QVMetaDataOrientation* outOrientation);
QV_EXPORT bool QVMetaDataGetCameraOrientation(QVMetaDataRef metaData, QVMetaDataOrientation* outOrientation);
/* 0 to 8 (1 to 8 for the camera orientation); others answer 1005. */
QV_EXPORT int QVMetaDataSetOrientation(QVMetaDataRef metaData, QVMetaDataOrientation orientation);
QV_EXPORT int QVMetaDataSetCameraOrientation(QVMetaDataRef metaData, QVMetaDataOrientation orientation);
QV_EXPORT bool QVMetaDataGetColorSpace(QVMetaDataRef metaData, int32_t* outColorSpace);
QV_EXPORT void QVMetaDataSetColorSpace(QVMetaDataRef metaData, int32_t colorSpace);
/* 0, 1 and 2 are stored; others answer 1005 without logging. */
QV_EXPORT bool QVMetaDataGetResolutionUnits(QVMetaDataRef metaData, int32_t* outUnit);
QV_EXPORT int QVMetaDataSetResolutionUnits(QVMetaDataRef metaData, int32_t unit);
/* True only when both resolutions exist. */
QV_EXPORT bool QVMetaDataGetResolution(QVMetaDataRef metaData, QVRational* outX, QVRational* outY);
QV_EXPORT int QVMetaDataSetResolution(QVMetaDataRef metaData, QVRational x, QVRational y);
/* The outputs start at 0, 0 and 1; the unit is handed out whenever it exists; true only when
   both resolutions exist. */
QV_EXPORT bool QVMetaDataGetFocalPlaneResolution(QVMetaDataRef metaData, float* outX, float* outY, int32_t* outUnit);
QV_EXPORT bool QVMetaDataGetFocalPlaneResolutionRational(QVMetaDataRef metaData, QVRational* outX, QVRational* outY,
                                                         int32_t* outUnit);
QV_EXPORT bool QVMetaDataGetBitsPerSample(QVMetaDataRef metaData, int32_t* outBits);
QV_EXPORT void QVMetaDataSetBitsPerSample(QVMetaDataRef metaData, int32_t bits);
QV_EXPORT bool QVMetaDataGetSamplesPerPixel(QVMetaDataRef metaData, int32_t* outSamples);
QV_EXPORT void QVMetaDataSetSamplesPerPixel(QVMetaDataRef metaData, int32_t samples);
QV_EXPORT bool QVMetaDataGetCompressedBitsPerPixel(QVMetaDataRef metaData, int32_t* outBits);
QV_EXPORT void QVMetaDataSetCompressedBitsPerPixel(QVMetaDataRef metaData, int32_t bits);
QV_EXPORT bool QVMetaDataGetDimensions(QVMetaDataRef metaData, _QVSize* outSize);
QV_EXPORT int QVMetaDataSetDimensions(QVMetaDataRef metaData, _QVSize size);
QV_EXPORT bool QVMetaDataGetPanoramaData(QVMetaDataRef metaData, QVMetaDataPanoramaData* outData);
QV_EXPORT int QVMetaDataSetPanoramaData(QVMetaDataRef metaData, const QVMetaDataPanoramaData* data);

/* Descriptive texts, rights, labels and ratings: Copy getters give new strings; the setters
   store the string (a missing one as an empty value) and answer 0. */
QV_EXPORT CFStringRef QVMetaDataGetDescriptionCopy(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetDescription(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCommentsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetComments(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetUserCommentsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetUserComments(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetTitleCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetTitle(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetSublocationCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetSublocation(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetHeadlineCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetHeadline(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetSubjectCodeCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetSubjectCode(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetDescriptionWriterCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetDescriptionWriter(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetIntellectualGenreCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetIntellectualGenre(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetSceneCodeCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetSceneCode(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetJobIdentifierCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetJobIdentifier(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetInstructionsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetInstructions(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCreditLineCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetCreditLine(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetSourceCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetSource(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCityCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetCity(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetStateCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetState(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCountryCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetCountry(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetISOCountryCodeCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetISOCountryCode(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCopyrightCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetCopyright(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCopyrightStatusCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetCopyrightStatus(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetWebStatementRightsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetWebStatementRights(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetLicensorURLCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetLicensorURL(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetLanguageCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetLanguage(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetRightsUsageCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetRightsUsage(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetCopyrightURLCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetCopyrightURL(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetJobTitleCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetJobTitle(QVMetaDataRef metaData, CFStringRef text);
QV_EXPORT CFStringRef QVMetaDataGetLabelCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetLabel(QVMetaDataRef metaData, CFStringRef text);
/* Stored as "True" or "False". */
QV_EXPORT bool QVMetaDataGetRightsMarked(QVMetaDataRef metaData, bool* outMarked);
QV_EXPORT int QVMetaDataSetRightsMarked(QVMetaDataRef metaData, bool marked);
/* Lists of strings: new arrays, or none when empty. A missing artists array empties the list;
   the keywords setter and remover need their second argument. */
QV_EXPORT CFArrayRef QVMetaDataGetArtistsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetArtists(QVMetaDataRef metaData, CFArrayRef artists);
QV_EXPORT CFArrayRef QVMetaDataGetKeywordsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetKeywords(QVMetaDataRef metaData, CFArrayRef keywords);
QV_EXPORT int QVMetaDataRemoveKeyword(QVMetaDataRef metaData, CFStringRef keyword);
QV_EXPORT CFArrayRef QVMetaDataGetHierarchicalKeywordsCopy(QVMetaDataRef metaData);
QV_EXPORT int QVMetaDataSetHierarchicalKeywords(QVMetaDataRef metaData, CFArrayRef keywords);
/* A new string per present contact field, the others null; true when one was present. */
QV_EXPORT bool QVMetaDataGetCreatorsContactInfoCopy(QVMetaDataRef metaData, QVMetaDataIPTCContactData* outContact);
QV_EXPORT int QVMetaDataSetCreatorsContactInfo(QVMetaDataRef metaData, const QVMetaDataIPTCContactData* contact);
/* The label's colour. */
QV_EXPORT bool QVMetaDataGetColor(QVMetaDataRef metaData, QVMetaDataColor* outColor);
/* No colour clears the label; a colour of the label table names the label; another colour
   answers 1005 without logging or change. */
QV_EXPORT int QVMetaDataSetColor(QVMetaDataRef metaData, const QVMetaDataColor* color);
/* The label named by a colour (alpha ignored), or none. New string. */
QV_EXPORT CFStringRef QVMetaDataGetStringFromColorCopy(const QVMetaDataColor* color);
/* The colour of a label name (case ignored); (0, 0, 0, 255) and false for an unknown name. */
QV_EXPORT bool QVMetaDataGetColorFromString(CFStringRef name, QVMetaDataColor* outColor);
/* 0 to 5; others answer 1005. */
QV_EXPORT bool QVMetaDataGetRating(QVMetaDataRef metaData, int32_t* outRating);
QV_EXPORT int QVMetaDataSetRating(QVMetaDataRef metaData, int32_t rating);
/* The like/dislike flag. */
QV_EXPORT bool QVMetaDataGetFlag(QVMetaDataRef metaData, QVMetaDataUserFlags* outFlags);
QV_EXPORT int QVMetaDataSetFlag(QVMetaDataRef metaData, QVMetaDataUserFlags flags);
/* Bit 2 (4) selected, bit 1 (2) rejected; the handle is not used. */
QV_EXPORT bool QVMetaDataIsSelected(QVMetaDataRef metaData, QVMetaDataUserFlags flags);
QV_EXPORT bool QVMetaDataIsRejected(QVMetaDataRef metaData, QVMetaDataUserFlags flags);
/* The maker's reference identifier, settings identifier and export data (borrowed). */
QV_EXPORT CFStringRef QVMetaDataGetZelkRef(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetZelkRef(QVMetaDataRef metaData, CFStringRef ref);
QV_EXPORT CFStringRef QVMetaDataGetZelkSettingsGuid(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetZelkSettingsGuid(QVMetaDataRef metaData, CFStringRef guid);
QV_EXPORT CFStringRef QVMetaDataGetExportData(QVMetaDataRef metaData);
QV_EXPORT void QVMetaDataSetExportData(QVMetaDataRef metaData, CFStringRef data);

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
QV_EXPORT QVCoreRotateDirection QVMetaDataCalcRotateDirection(QVMetaDataOrientation from, QVMetaDataOrientation to);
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
