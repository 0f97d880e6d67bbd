// The in-memory image document: mode and canvas, resolution, the ordered layers, alpha
// group and selections, colour profile, composite and previews, metadata and raw records.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "CImageAlpha.h"
#include "CImageLayer.h"
#include "CImageSelection.h"
#include "QVColorProfile.h"
#include "QVImage.h"

class MetaData;
class CImageDocRawData;
class ImageDocPhotoSettings;

class CImageDoc : public CBaseCore {
 public:
  CImageDoc();
  ~CImageDoc() override;

  // Mode table, usable without a document (any mode outside 0..18 reads as 3 planes of 1 byte).
  static int32_t ImagePlanesFromMode(int32_t mode);
  static int32_t PlaneBytesFromMode(int32_t mode);
  static int32_t DepthFromMode(int32_t mode);
  static int32_t ColorSpaceFromMode(int32_t mode);
  static int32_t ModeFromColorSpace(int32_t colorSpace, int32_t depth);

  void SetName(CFStringRef name);
  CFStringRef GetName() const { return fName; }
  // Also makes the URL's last path component the name.
  void SetPath(CFURLRef path);
  CFURLRef GetPath() const { return fPath; }
  void SetImageBounds(_QVRect bounds) { fBounds = bounds; }
  int32_t GetWidth() const { return fBounds.width; }
  int32_t GetHeight() const { return fBounds.height; }

  void SetImageMode(int32_t mode);
  void SetImageMode(int32_t colorSpace, int32_t depth);
  int32_t GetImageMode() const { return fMode; }
  int32_t GetColorSpaceType() const { return ColorSpaceFromMode(fMode); }
  int32_t GetDepth() const { return DepthFromMode(fMode); }
  int32_t GetOriginalDepth() const { return fOriginalDepth ? fOriginalDepth : GetDepth(); }
  int32_t GetNumPlanes() const { return fPlanes; }
  void SetOptions(int32_t option);
  int32_t GetOptions() const { return fOptions; }

  // Layers. Index 0 is the top of the stack (stored last in a layered file).
  void AddLayer(CImageLayer* layer, CFIndex index, bool newID);
  CImageLayer* AddLayer(CFStringRef name, _QVRect rect, bool target, int32_t transparencyCount, int32_t layerMaskCount,
                        CFIndex index);
  void RemoveLayer(CImageLayer* layer);
  void RemoveAllLayers();
  void MoveLayer(CFIndex from, CFIndex to);
  CFArrayRef GetLayers() const { return fLayers; }
  CImageLayer* GetLayerAtIndex(CFIndex index) const;
  CImageLayer* GetLayerWithID(int32_t identifier) const;
  CImageLayer* GetLayerWithPSID(int32_t psIdentifier) const;
  CFIndex GetIndexOfLayer(const CImageLayer* layer) const;
  CImageLayer* SetTargetLayer(CImageLayer* layer);
  CImageLayer* GetTargetLayer() const { return fTargetLayer; }
  int32_t GetNextLayerID() { return fNextLayerID++; }
  int32_t PeekNextLayerID() const { return fNextLayerID; }
  void SetNextLayerID(int32_t next) { fNextLayerID = next; }
  int32_t GetLayerCount() const;
  int SetLayerCount(int32_t count);
  int32_t GetImageCount() const;

  // Pixel-carrying parts by kind; none for a part that does not exist.
  CChannelGroup* GetGroupForType(int32_t kind, int32_t identifier) const;
  QVImageRef GetImage(int32_t kind, int32_t identifier) const;
  QVImageRef GetDstImage(int32_t kind, int32_t identifier) const;
  CFArrayRef GetChannels(int32_t kind, int32_t identifier) const;
  void GetTileInfo(int32_t* outColumns, int32_t* outRows) const;

  void SetAlphaGroup(CImageAlpha* alpha);
  CImageAlpha* GetAlphaGroup() const { return fAlpha; }
  void SetSelection(CImageSelection* selection);
  CImageSelection* GetSelection() const { return fSelection; }
  void SetNewSelection(CImageSelection* selection);
  CImageSelection* GetNewSelection() const { return fNewSelection; }
  void SetSelectionPath(CFDataRef path);
  CFDataRef GetSelectionPath() const { return fSelectionPath; }
  void SetColorProfile(QVColorProfileRef profile);
  QVColorProfileRef GetColorProfile() const { return fProfile; }

  void SetCompositeImage(QVImageRef image);
  QVImageRef GetCompositeImage() const { return fComposite; }
  void SetThumbnail(QVImageRef image);
  QVImageRef GetThumbnail() const { return fThumbnail; }
  void SetIntermediatePreview(QVImageRef image);
  QVImageRef GetIntermediatePreview() const { return fIntermediate; }
  void SetFullSizePreview(QVImageRef image);
  QVImageRef GetFullSizePreview() const { return fFullSize; }
  // A new list (the caller releases it) lending the previews that exist, smallest first.
  CFArrayRef GetAllPreviews() const;

  void SetMetaData(MetaData* metaData);
  MetaData* GetMetaData() const { return fMetaData; }
  void SetPhotoSettings(ImageDocPhotoSettings* settings);
  ImageDocPhotoSettings* GetPhotoSettings() const { return fPhotoSettings; }
  void SetChildDoc(CImageDoc* child);
  CImageDoc* GetChildDoc() const { return fChild; }
  void setRawGPUData(CImageDocRawData* rawData);
  CImageDocRawData* GetRawData() const { return fRawData; }
  // True when the raw data record has both its proxy and its source.
  void getStagedForGPU(bool* outStaged) const;

  // The dictionary form: a new dictionary (the caller releases it), and filling a new
  // empty document from one. A refused dictionary logs 1006 and leaves the document empty.
  CFMutableDictionaryRef GetInfoCopy() const;
  int Load(CFDictionaryRef info);
  static int CheckInfo(CFDictionaryRef info);

  // Plain fields, read and written as they are.
  int32_t fImageFormat = 0;
  int32_t fColBytes = 0, fRowBytes = 0;
  int32_t fDensityUnit = 1;
  uint8_t fSizeUnitX = 0, fSizeUnitY = 0;
  double fDensityX = 72.0, fDensityY = 72.0;
  int32_t fInTileWidth = 512, fInTileHeight = 512;
  int32_t fOutTileWidth = 512, fOutTileHeight = 512;
  int32_t fPlaneBytes = 0;
  int32_t fPlanes = 0;
  int32_t fOriginalDepth = 0;
  _QVRect fBounds{};
  _QVRect fFilterRect{};
  int32_t fSelectionPathTreatment = 0;
  int16_t fHaveMask = 0;
  int32_t fStatus = 2;
  int32_t fReadDamage = 0;  // kQVDocErrDamaged when the reader kept what a damaged file held
  int32_t fSelectionDoc = 0;
  bool fLensCorrectionBurned = false;
  _QVRect fOrigRect100{};
  bool fScaledProxy = false;
  bool fSmartPhoto = false;

 private:
  CFStringRef fName = nullptr;
  CFURLRef fPath = nullptr;
  int16_t fMode = 0;
  int32_t fOptions = 0;
  CImageAlpha* fAlpha = nullptr;
  CFMutableArrayRef fLayers;
  CImageLayer* fTargetLayer = nullptr;
  CImageSelection* fSelection = nullptr;
  CImageSelection* fNewSelection = nullptr;
  CFDataRef fSelectionPath = nullptr;
  int32_t fNextLayerID = 2;
  QVColorProfileRef fProfile;
  QVImageRef fComposite = nullptr;
  QVImageRef fThumbnail = nullptr;
  QVImageRef fIntermediate = nullptr;
  QVImageRef fFullSize = nullptr;
  MetaData* fMetaData;
  CImageDocRawData* fRawData = nullptr;
  int32_t fDeclaredLayerCount = -1;
  ImageDocPhotoSettings* fPhotoSettings = nullptr;
  CImageDoc* fChild = nullptr;
};
