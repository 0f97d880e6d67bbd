// Operations on a whole image document: copies and derived documents, geometry, colour
// conversion, scaled and full-size proxies, smart layers, previews and the files being read.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CImageDoc.h"
#include "QVProgress.h"

class SmartRSRC;

// ---- copies and derived documents ----
// Density, sizes, tiles, options and the next layer identifier, copied from one document to another.
void DocCopyLayoutFields(const CImageDoc* from, CImageDoc* to);
// A shallow copy shares pixels, composite and metadata and keeps name, path and layer
// identifiers; a deep copy duplicates them and gives the layers new identifiers.
int DocCreateCopy(CImageDoc* doc, bool shallow, CImageDoc** outCopy);
// A document of the same parameters without layers or composite, sharing profile, metadata
// and raw data.
CImageDoc* DocCreateEmptyLayerDoc(CImageDoc* doc);
// One layer made from the composite when forced, without layers or with status 1; else the
// document itself with one more reference.
int DocCreateNormalizedDoc(CImageDoc* doc, bool force, CImageDoc** outDoc);

// ---- geometry ----
int DocCrop(CImageDoc* doc, _QVRect rect);
int DocResize(CImageDoc* doc, _QVRect rect, int32_t mode);
int DocResizeImage(CImageDoc* doc, _QVSize size, double density);
// Direction 2 a quarter turn clockwise, 3 counter-clockwise, 4 a half turn; others nothing.
int DocRotate(CImageDoc* doc, int32_t direction);
// The turn and mirror of an EXIF orientation: 3 a half turn, 6 and 8 quarter turns, 2, 4, 5
// and 7 the same turns as 1, 3, 6 and 8 followed by a horizontal flip; others nothing.
int DocRotateOrientation(CImageDoc* doc, int32_t orientation);

// ---- colour ----
int DocConvertColorProfile(CImageDoc* doc, QVColorProfileRef target, int32_t threads, QVProgressRef progress);
int DocConvertColorProfileName(CImageDoc* doc, CFStringRef name, int32_t threads, QVProgressRef progress);

// ---- proxies ----
int DocCreateProxyDoc(CImageDoc* doc, float scale, CImageDoc** outDoc);
int DocCreateFullSizeProxyDoc(CImageDoc* doc, CImageDoc** outDoc);
bool DocGetScaledProxyNonRaw(const CImageDoc* doc);
int DocSharpenResizedLinearProxyLayers(CImageDoc* doc, int32_t amount, bool flag);

// ---- smart layers ----
bool DocIsSmart(const CImageDoc* doc);
CFArrayRef DocCopyAllSmartItemPluginIDs(const CImageDoc* doc);
int DocSimplifyAllLayers(CImageDoc* doc, bool restoreSourcePixels);
int DocMakeTargetLayerSmart(CImageDoc* doc);
// The legacy smart resource of the smart layers (one reference), or none without any.
SmartRSRC* DocCreateSmartRSRC(const CImageDoc* doc);
int DocCreateSmartPhotoDoc(CImageDoc* source, ImageDocPhotoSettings* settings, QVImageRef image,
                           QVColorProfileRef profile, CImageDoc** outDoc);

// ---- answers, previews, layers ----
int64_t DocGetUncompressedSize(const CImageDoc* doc);
QVImageRef DocGetCompositeOrFirstLayerImage(const CImageDoc* doc);
bool DocGetQVPhoto(const CImageDoc* doc);
QVImageRef DocGetBestPreview(const CImageDoc* doc);
int DocCreateNewLayer(CImageDoc* doc, CFStringRef name, CImageLayer** outLayer);
void DocDumpImages(const CImageDoc* doc, CFStringRef folderPath);
void DocDumpSmartItemData(const CImageDoc* doc);

// ---- files being read (process-wide, guarded) ----
void DocAddInProgress(CFURLRef url, uint64_t thread);
void DocRemoveInProgress(CFURLRef url, uint64_t thread);
int32_t DocGetInProgressCount();
bool DocGetInProgress(int32_t index, CFStringRef* outPath, uint64_t* outThread);
