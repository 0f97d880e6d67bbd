/* Reading and writing image files as documents: open a file, stream or memory block, save a
   document, read previews and metadata only, make thumbnails, and the camera-support services. */
#ifndef QVDOCUMENT_QVIMAGEFORMAT_H
#define QVDOCUMENT_QVIMAGEFORMAT_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVImageFormatDesc.h"
#include "QVImageFormatOptions.h"
#include "QVImageFormatResources.h"
#include "QVMetaDataTypes.h"
#include "QVProgress.h"
#include "QVRawImageInfo.h"
#include "QVStream.h"

QV_EXTERN_C_BEGIN

/* A reader or writer object handed out by this interface. */
typedef struct __QVImageFormat* QVImageFormatRef;

/* The implementation reported by the preview read when the document came from the file's
   embedded previews without a decoder. */
enum { kQVImageFormatImplementationPreviews = 5 };

/* ---- reading documents (0 success, 1007 cancelled; out objects are new references) ---- */
/* Reads a file; the raw reader chosen is written back into the options' implementation.
   1026 for a file no reader serves (also one without extension). */
QV_EXPORT int QVImageFormatCreateDocFromFile(CFURLRef url, QVProgressRef progress, QVImageFormatOptionsRef options,
                                             QVDocRef* outDoc);
QV_EXPORT int QVImageFormatCreateDocFromStream(QVStreamRef stream, QVImageFormatType type, QVProgressRef progress,
                                               QVImageFormatOptionsRef options, QVDocRef* outDoc);
/* The first layer's image of the data read as a document of that type. */
QV_EXPORT int QVImageFormatCreateImageFromData(CFDataRef data, QVImageFormatType type, QVImageRef* outImage);
/* JPEG data decoded near a requested size: the composite, else the first layer's image. */
QV_EXPORT int QVImageFormatCreateImageFromJPEGData(CFDataRef data, _QVSize requestedSize, QVProgressRef progress,
                                                   QVImageRef* outImage);

/* The legacy smart resource in the metadata of a PSD or PSB file (read for metadata only), as
   a new reference; NULL for other files, folders, or a file without one. */
QV_EXPORT QVSmartRSRCRef QVImageFormatGetSmartRSRCCopy(CFURLRef url);

/* ---- previews and metadata ---- */
/* Builds options from the preview types (kQVPreview… bits) and the requested size (may be
   NULL) and runs QVImageFormatGetPreviews2. A null URL or out pointer: 1 (logged). */
QV_EXPORT int QVImageFormatGetPreviews(CFURLRef url, int32_t previewTypes, const _QVSize* requestedSize,
                                       QVProgressRef progress, QVDocRef* outDoc);
/* Reads what the options' preview types ask for, embedded previews first, a reader after.
   A null URL, options or out pointer: 1 (logged). An ".iiq" file answers 0 with no document. */
QV_EXPORT int QVImageFormatGetPreviews2(CFURLRef url, QVImageFormatOptionsRef options, QVProgressRef progress,
                                        QVDocRef* outDoc);

/* ---- writing ---- */
/* Saves a document to a file. The file is written beside the target under a unique name with
   the target's permissions (0666 less the umask for a new file), flushed to disk and renamed
   over the target, so a failed save leaves the old file as it was. */
QV_EXPORT int QVImageFormatSaveDoc(CFURLRef url, QVImageFormatType type, QVImageFormatOptionsRef options, QVDocRef doc,
                                   QVProgressRef progress);
/* Saves bytes to a file the way QVImageFormatSaveDoc saves a document: the same checks of the
   target (a regular file or a new name; a link is itself replaced), the same temporary file and
   rename. 0 or the system error number. */
QV_EXPORT int QVImageFormatSaveData(CFURLRef url, CFDataRef data);
/* A file its caller writes itself (a log written as a run goes, an archive), replaced the same
   way: Create checks the target as the saves above do (a regular file or a new name; a link is a
   name like a new one, never written through; anything else refused before a byte: EINVAL,
   EISDIR, EACCES, EROFS) and makes the empty temporary file beside it, whose URL GetTempURL
   lends; the caller writes that file and Commit flushes it and renames it over the target in one
   step (the temporary file is removed when that fails). Release removes the temporary file unless
   it was committed. 0 or the system error number (logged); a missing argument 1005. */
typedef struct __QVImageFormatFileSave* QVImageFormatFileSaveRef;
QV_EXPORT int QVImageFormatFileSaveCreate(CFURLRef target, QVImageFormatFileSaveRef* outSave);
QV_EXPORT CFURLRef QVImageFormatFileSaveGetTempURL(QVImageFormatFileSaveRef save);
QV_EXPORT int QVImageFormatFileSaveCommit(QVImageFormatFileSaveRef save);
/* The same, renamed to fileName in the target's folder only while nothing has that name (never
   replacing): EEXIST (not logged) keeps the temporary file for another try with another name. */
QV_EXPORT int QVImageFormatFileSaveCommitNew(QVImageFormatFileSaveRef save, CFStringRef fileName);
QV_EXPORT void QVImageFormatFileSaveRelease(QVImageFormatFileSaveRef save);
QV_EXPORT int QVImageFormatSaveDocToStream(QVStreamRef stream, QVImageFormatType type, QVImageFormatOptionsRef options,
                                           QVDocRef doc, QVProgressRef progress);
/* One image encoded in memory without metadata (new data, the caller releases it). */
QV_EXPORT int QVImageFormatSaveImageToData(QVImageRef image, QVImageFormatType type, CFDataRef* outData);
/* The same, the document carrying the given colour profile. */
QV_EXPORT int QVImageFormatSaveImageToData2(QVImageRef image, QVColorProfileRef profile, QVImageFormatType type,
                                            CFDataRef* outData);
/* With the caller's options, no metadata switched on in them; null image or options: 1005. */
QV_EXPORT int QVImageFormatSaveImageToData3(QVImageRef image, QVImageFormatType type, QVImageFormatOptionsRef options,
                                            CFDataRef* outData);
/* With a copy of the metadata as the document's, or without metadata (no metadata switched on
   in the caller's options); null image or options: 1005. */
QV_EXPORT int QVImageFormatSaveImageToData4(QVImageRef image, QVMetaDataRef metaData, QVImageFormatType type,
                                            QVImageFormatOptionsRef options, CFDataRef* outData);

/* ---- thumbnails, types and support ---- */
/* The image fitted proportionally into width x height (each side at least 1), bilinear. */
QV_EXPORT int QVImageFormatCreateThumbnailFromImage(QVImageRef image, int32_t width, int32_t height,
                                                    QVImageRef* outImage);
QV_EXPORT QVImageFormatType QVImageFormatGetTypeFromPath(CFURLRef url);
QV_EXPORT QVImageFormatType QVImageFormatGetTypeFromName(CFStringRef name);
/* Whether the embedded-preview extraction handles the file (none yet: false). */
QV_EXPORT bool QVImageFormatGetSupportedForPreviewExtraction(CFURLRef url);
/* Whether the raw engine decodes the file's camera. */
QV_EXPORT int QVImageFormatGetRequiresRefImage(CFURLRef url, bool* outRequires);
QV_EXPORT int QVImageFormatIsTier1(CFStringRef make, CFStringRef model, bool* outTier1);
/* The raw engine's best lens for the names (any may be NULL) and the 35 mm factor: its name as a
   new string in *outLensID, NULL when nothing matches (also with an engine that has no lens
   matcher). 1005 for a missing out-parameter; the engine's load failure. */
QV_EXPORT int QVImageFormatGetLensMatch(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake,
                                        CFStringRef lensModel, float scaleFactor35mm, CFStringRef* outLensID);
/* The raw engine's lens database (QVLumora.h): the makers, the models of one maker (new arrays;
   empty ones when the engine cannot be reached), and lens profiles. A profile is the engine's,
   used through these calls only; 1058 with an engine that has no lens database. */
struct _QVLumoraLensProfileQuery;
struct _QVLumoraLensProfile;
QV_EXPORT CFArrayRef QVImageFormatCreateLensMakersList(void);
QV_EXPORT CFArrayRef QVImageFormatCreateLensModelsList(CFStringRef maker);
QV_EXPORT int QVImageFormatCreateLensProfile(const struct _QVLumoraLensProfileQuery* query,
                                             struct _QVLumoraLensProfile** outProfile);
QV_EXPORT int QVImageFormatLensProfileMapRow(struct _QVLumoraLensProfile* profile, float x, float y, int32_t count,
                                             float* out);
QV_EXPORT CFStringRef QVImageFormatLensProfileGetLensModel(struct _QVLumoraLensProfile* profile);
QV_EXPORT void QVImageFormatLensProfileRelease(struct _QVLumoraLensProfile* profile);
/* Tests and tools: the lens database read from one folder of XML files instead of the system's
   (NULL: the system's again). 0, 1002 for a folder without lens data, 1058. */
QV_EXPORT int QVImageFormatSetLensDatabaseFolder(CFURLRef folder);
/* The raw engine's lens-correction logging switch (false when the engine cannot be reached),
   and its dump of a photo's lens-data record to the log under a tag (QVLumoraDumpQVRAWLENSPARAMS;
   any name may be NULL). */
QV_EXPORT bool QVImageFormatGetLensCorrectionLogging(void);
QV_EXPORT int QVImageFormatDumpLensData(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake,
                                        CFStringRef lensModel, float focalLength, bool applied, CFStringRef tag);
QV_EXPORT int QVImageFormatLookupCameraData(CFStringRef make, CFStringRef model, _QVSize* outSize, float* outValue);
/* LibRaw's camera list (new array); -1 while LibRaw cannot be bound. */
QV_EXPORT int QVImageFormatGetRawCameraListCopy(CFArrayRef* outList);
/* LibRaw's version text as a new string; null when LibRaw cannot be bound. */
QV_EXPORT CFStringRef QVImageFormatGetLibRawVersion(void);
/* The raw engine's version number as a new string ("%d"). */
QV_EXPORT CFStringRef QVImageFormatCreateQVRawVersion(void);
/* Hands the three files to the raw-engine reader and to the layered photo document reader; the
   two codes joined by a bitwise or. */
QV_EXPORT int QVImageFormatSetRawConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec);
QV_EXPORT int QVImageFormatDisableMatchReference(bool disable);
/* A new proxy image rendered by the raw engine from the engine data a document's raw data
   record holds, with a copy of the raw parameters (may be NULL) and the number passed on
   unchanged. 1005 for a missing record or out pointer; failures are logged (not 1007). */
QV_EXPORT int QVImageFormatBuildRawProxyFromData(QVDocRawDataRef rawData, int32_t value,
                                                 const QVRAWPARAMETERS* rawParams, QVProgressRef progress,
                                                 QVImageRef* outImage);
/* The raw engine's scene-referred decode for the develop renderer (QVLumora.h: any file the
   engine's raw library reads, camera-linear 16-bit RGB, as-shot white balance, never turned) and
   the header's frame and camera colour; removeHotPixels mends a Bayer mosaic's isolated hot sites
   before the demosaic. Only a container that holds together is handed on; 1005 for a missing
   argument; failures are logged (not 1007 and 1068). */
struct _QVLumoraSceneInfo;
QV_EXPORT int QVImageFormatGetRawSceneInfo(CFURLRef url, struct _QVLumoraSceneInfo* outInfo);
QV_EXPORT int QVImageFormatDecodeRawScene(CFURLRef url, bool halfSize, bool removeHotPixels, int32_t threadCount,
                                          QVProgressRef progress, QVImageRef* outImage,
                                          struct _QVLumoraSceneInfo* outInfo);
/* The linear description a DNG save writes camera-linear samples with (a layer carrying it is
   saved as LinearRaw data): colour matrix 1 (XYZ to the samples, nine values row by row) under
   the calibration illuminant (an EXIF light-source code), the as-shot neutral (three values
   above 0) and the white level (1 to 65535). One reference in *outInfo; 1005 for a missing
   argument, 1006 for a matrix without an inverse or a neutral that is not above 0 (logged). */
QV_EXPORT int QVImageFormatCreateLinearImageInfo(const float colorMatrix[9], const float neutral[3],
                                                 uint32_t illuminant, uint32_t whiteLevel,
                                                 QVLinearImageInfoRef* outInfo);
/* Whether a layered photo document (".qvphoto", compared without case) was saved as a scaled
   proxy; false for other files (not read), a missing URL and any failure to read. */
QV_EXPORT bool QVImageFormatIsProxyFile(CFURLRef url);
/* Reads a PSD or PSB file's structure and answers whether it is a smart photo (*outSmartPhoto
   false first); a missing argument: 1005 (logged). */
QV_EXPORT int QVImageFormatIsSmartPhotoPSD(CFURLRef url, bool* outSmartPhoto);
/* The process-wide log level of the preview extraction, 0 at start. */
QV_EXPORT void QVImageFormatSetLogLevel(int32_t level);
QV_EXPORT int32_t QVImageFormatGetLogLevel(void);
QV_EXPORT void QVImageFormatRelease(QVImageFormatRef format);
QV_EXPORT QVImageFormatType QVImageFormatGetType(QVImageFormatRef format);
QV_EXPORT int QVImageFormatClose(QVImageFormatRef format);
/* Locks (true) or unlocks the process-wide recursive lock of the video reader's library. */
QV_EXPORT void QVImageFormatLockFFMPEG(bool lock);

/* ---- debugging ---- */
/* Saves the image as "<name>.TIFF" (replacing a file of that name) in the folder, else in
   "+raw" in the home folder, made when missing. A null image: 1026 (logged). */
QV_EXPORT int QVImageFormatDumpImage(QVImageRef image, CFStringRef name, CFURLRef folder);
QV_EXPORT int QVImageFormatDumpImageUTF8(QVImageRef image, const char* name, const char* folder);

/* ---- content tests ---- */
/* Whether a .tif holds a camera's raw data (the cameras that wrote raw files as TIFF). */
QV_EXPORT bool QVImageFormatIsTiffRaw(CFURLRef url);
/* Sets *outRaw when a DNG holds raw sensor data; *outRaw is not cleared first. */
QV_EXPORT int QVImageFormatIsDNGRaw(CFURLRef url, bool* outRaw);
QV_EXPORT bool QVImageFormatIsRawFile(CFURLRef url);
/* "jpg"/"jpeg" by name, else by the first two bytes 0xFF 0xD8; a missing file: 1059. */
QV_EXPORT int QVImageFormatIsJpeg(CFURLRef url, bool* outIsJpeg);

QV_EXTERN_C_END

#endif
