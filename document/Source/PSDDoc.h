// One read or write of a layered file (PSD, or PSB for large documents) as an image document:
// header, resources, layer and mask information and composite, with the layered-photo switch.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CBaseCore.h"
#include "QVImage.h"
#include "QVImageFormatDesc.h"
#include "QVProgress.h"
#include "QVStream.h"

class CImageDoc;
class CImageFormatOptions;
class PSDLayerRec;

// The layered photo document's own image resources.
enum : uint16_t {
  kRsrcIDQVPhoto = 26992,
  kRsrcIDZarvoOrigRect100 = 26993,
  kRsrcIDQVPhotoProxy = 26994,
  kRsrcIDQVCameraOrientation = 26995,
  kRsrcIDSmartPhoto = 26997,
  kRsrcIDSmartPhotoDoc = 26998
};

// The deepest nesting of documents inside documents (resource 26998, block "ooSl"); a file
// nested deeper is refused with -1.
inline constexpr int32_t kPSDMaxNesting = 2;

class PSDDoc : public CBaseCore {
 public:
  PSDDoc();
  ~PSDDoc() override;

  // Retain the new object and release the old one.
  void SetDoc(CImageDoc* doc);
  CImageDoc* GetDoc() const { return fDoc; }
  void SetProgress(QVProgressRef progress);
  QVProgressRef GetProgress() const { return fProgress; }
  // The read options (may be null), applied in a fixed order.
  int SetOptions(CImageFormatOptions* options);
  // The switches nested documents take over, and the thread count.
  void CopyOptions(PSDDoc* other) const;
  void SetThreadCount(int32_t count) { fThreadCount = count < 1 ? 1 : count; }
  int32_t GetThreadCount() const { return fThreadCount; }
  void SetConvertProxyToFullSize(bool convert) { fConvertProxyToFullSize = convert; }
  void SetCompositeData(CFDataRef data);
  CFDataRef GetCompositeData() const { return fCompositeData; }
  void AddLayer(PSDLayerRec* record);
  CFArrayRef GetLayerRecs() const { return fLayerRecs; }
  // The document, made empty when there is none (borrowed).
  CImageDoc* MakeDoc();
  // The first layer record whose smart-object identifier equals the string (borrowed).
  PSDLayerRec* GetLayerWithUniqueID(CFStringRef identifier) const;
  int32_t GetCameraOrientation() const { return fCameraOrientation; }

  // Reads a whole file from the stream's position; a new reference on success.
  int CreateDoc(QVStreamRef stream, bool reconcile, CImageDoc** outDoc);
  // The reading steps without the work after them.
  int ReadDoc(QVStreamRef stream, bool reconcile);
  // A bare image resources section of length bytes into the document (made when absent).
  int CreateDocReadResourceBlocks(QVStreamRef stream, uint64_t length, CImageDoc** outDoc);
  // Writes the whole file as type 4 (PSD), 7 (PSB) or 10 (layered photo document).
  int WriteDoc(CImageDoc* doc, QVImageFormatType type, QVStreamRef stream);
  // Decodes the kept composite JPEG at the requested size; 1026 when none is kept.
  int CreateDecodedCompositeImage(_QVSize size, QVProgressRef progress, QVImageRef* outImage);
  // Reads the file's structure only and answers the document's smart-photo flag.
  static int IsSmartPhotoPSD(CFURLRef url, bool* outSmartPhoto);

  // Header values.
  int32_t fVersion = 1;
  int32_t fChannels = 0;
  int32_t fHeight = 0;
  int32_t fWidth = 0;
  int32_t fDepth = 8;
  int32_t fColorMode = 3;
  // Resolution.
  double fDensityX = 72.0, fDensityY = 72.0;
  int32_t fDensityUnit = 1;
  int32_t fWidthUnit = 1, fHeightUnit = 1;
  int16_t fTargetLayerIndex = -1;
  // Writing.
  int16_t fCompression = 0;
  int32_t fJpegQuality = 100;
  // Layered photo document markers.
  int16_t fQVPhotoMarker = 0;
  int16_t fScaledProxyMarker = 0;
  int32_t fCameraOrientation = 1;
  bool fLayerInfoSeen = false;
  // How deep this document lies inside others (0: the outer file).
  int32_t fNesting = 0;

  // Switches.
  bool fAddTransparency = false;
  bool fAlwaysLoadComposite = false;
  bool fLoadLayers = true;
  bool fReadThumbnail = false;
  bool fReadMetaData = true;
  bool fSkipAllPixels = false;
  bool fSkipLayerPixels = false;
  bool fLoad8As16 = false;
  bool fLoad16As15 = false;
  bool fNormalizeMasks = false;
  bool fDecodeCompositeJPEG = true;
  bool fOmitComposite = false;
  bool fKeepSmartPhotoChild = false;
  bool fConvertProxyToFullSize = true;
  bool fQVPhoto = false;  // the layered-photo switch

  // ---- The layered photo document's part (its own source files; defaults do nothing) ----
  // Reads one of the resources 26992 to 26995, 26997 and 26998 (data bounded to the block).
  int ReadQVPhotoResource(uint16_t id, QVStreamRef data, uint32_t size);
  // Writes 26992, 26994, 26997, 26998, 26995 and 26993 in this order, each when it applies.
  int WriteQVPhotoResources(QVStreamRef stream);
  // The tagged blocks after the global layer mask information: "ooSl" (the smart photo's
  // child document) and "ooSp" (smart-object pixels of a layer record), length bytes each.
  int ReadSmartPhotoLayers(QVStreamRef stream, uint64_t length);
  int ReadSmartObjectPixels(QVStreamRef stream, uint64_t length);
  // One "ooSp" block per layer record with a smart-object identifier (not for smart photos).
  int WriteSmartObjectPixels(QVStreamRef stream);
  // The composite as planes in one compressed stream, as in any layered file; a file of before holds a
  // length (PSD value) and a JPEG file instead, still read.
  int ReadCompositeImageQVPhoto(QVStreamRef stream);
  int WriteCompositeImageQVPhoto(QVStreamRef stream);
  bool CompositeIsJPEGForm(QVStreamRef stream);

 private:
  int ReadHeader(QVStreamRef stream);
  int ReadResources(QVStreamRef stream, uint64_t length);
  int ReadResource(uint16_t id, QVStreamRef data, uint32_t size);
  int ReadLayerBlock(QVStreamRef stream);
  int ReadLayerInfo(QVStreamRef stream, uint64_t length);
  int MakeLayers();
  // Whether what the made layers hold outside the paged pixels (their records, the tiles'
  // headers) fits the image budget, checked before their pixels are read: false (logged) when
  // it does not, and the file is read as its composite.
  bool LayersFitTheBudget() const;
  // Whether the pixels the layers and their masks declare fit the image budget (logged when not),
  // whatever the scratch volume's free space: a file of huge layers with little data is refused
  // before a pixel is read instead of paging gigabytes to the disk.
  bool LayerPixelsFitTheBudget() const;
  int ReadCompositeImagePSD(QVStreamRef stream);
  int FinishRead(CImageDoc** outDoc);

  int PrepareWrite(QVImageFormatType type);
  int WriteHeader(QVStreamRef stream);
  int WriteResources(QVStreamRef stream);
  int WriteLayerBlock(QVStreamRef stream);
  int WriteLayerInfo(QVStreamRef stream);
  // The composite's planes raw, packed by rows, or in one compressed stream, as compression asks.
  int WriteCompositeImagePSD(QVStreamRef stream, int16_t compression);

  CImageDoc* fDoc = nullptr;
  QVProgressRef fProgress = nullptr;
  int32_t fThreadCount = 1;
  CFMutableArrayRef fLayerRecs;
  CFMutableArrayRef fAlphaNames;
  QVImageRef fComposite = nullptr;
  CFDataRef fCompositeData = nullptr;
  uint64_t fStreamLength = 0;
};
