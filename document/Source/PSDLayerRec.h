// One layer record of a layered file and its channel information entries: reading and
// writing the record, turning its channels' pixels into the layer's images and back.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <set>
#include <vector>

#include "CBaseCore.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVRawImageInfo.h"
#include "QVStream.h"

class CImageLayer;
class CImageMask;

// One channel information entry: id, then the data length (PSD value) that counts the 2-byte
// compression field and the data.
class PSDChannelRec : public CBaseCore {
 public:
  int Read(QVStreamRef stream);
  // Writes the id and a length placeholder whose position is kept for Update.
  int Write(QVStreamRef stream);
  int Update(QVStreamRef stream);
  int32_t GetLength() const { return 2 + (fVersion == 2 ? 8 : 4); }
  // The id of a layered-file channel type: 1-3 and 4-6 colour 0-2, 7 plane 3, 16
  // transparency (-1), 17 user mask (-2), anything else 0.
  void SetChannelIDFromPSDType(int32_t psType);

  int16_t fID = 0;
  uint64_t fLength = 0;
  int32_t fVersion = 1;
  int32_t fPlane = 0;
  uint64_t fLengthPos = 0;
  // Reading: where the channel goes (-1: passed over) and whether it is the user mask.
  bool fSkip = false;
};

// Channel ids with a meaning of their own.
enum : int16_t { kPSDChannelTransparency = -1, kPSDChannelUserMask = -2, kPSDChannelRealMask = -3 };

class PSDLayerRec : public CBaseCore {
 public:
  PSDLayerRec();
  ~PSDLayerRec() override;

  // The record from the stream's position; end bounds every length read (the end of the
  // layer information). Channel ids are checked against colourPlanes.
  int Read(QVStreamRef stream, uint64_t end);
  int Write(QVStreamRef stream);
  // The channels' pixels, from the stream's position (the record's channel data in file
  // order) into the layer's images; threadCount above 1 decodes channels in parallel.
  int ReadPixels(QVStreamRef stream, QVProgressRef progress, _QVRect docRect, int32_t threadCount, uint64_t end);
  // Set by ReadPixels when a channel's packed rows did not unpack to whole rows (what fitted is kept).
  bool PixelsDamaged() const { return fPixelsDamaged; }
  int WritePixels(QVStreamRef stream, QVProgressRef progress, int32_t threadCount);
  int UpdateChannelDataLengths(QVStreamRef stream);
  // Bytes of the channel data that follow the records in the file.
  uint64_t GetChannelDataLength() const;

  bool IsValidLayer() const;
  bool GetVisible() const { return (fFlags & 0x02) == 0; }
  void SetVisible(bool visible) { fFlags = visible ? (fFlags & ~0x02) : (fFlags | 0x02); }
  bool GetPixelDataIrrelevantToAppearanceOfDoc() const { return (fFlags & 0x10) != 0; }
  CFStringRef GetName() const { return fName; }
  void SetName(CFStringRef name);
  void AddChannel(PSDChannelRec* channel);
  CFArrayRef GetChannels() const { return fChannels; }
  bool HasTransparency() const { return fTransparencyCount > 0; }
  bool HasUserMask() const { return fUserMaskCount > 0; }
  void SetLayer(CImageLayer* layer);
  CImageLayer* GetLayer() const { return fLayer; }
  void SetSmartItems(CFArrayRef items);
  CFArrayRef GetSmartItems() const { return fSmartItems; }
  void SetUniqueID(CFStringRef identifier);
  CFStringRef GetUniqueID() const { return fUniqueID; }
  void SetLinearImageInfo(QVLinearImageInfoRef info);
  QVLinearImageInfoRef GetLinearImageInfo() const { return fLinearInfo; }
  void SetCFAImageInfo(QVCFAImageInfoRef info);
  QVCFAImageInfoRef GetCFAImageInfo() const { return fCFAInfo; }
  _QVRect& origRect100() { return fOrigRect100; }
  _QVRect& origRect100Mask() { return fOrigRect100Mask; }
  // Keys of tagged blocks met that the record does not understand.
  const std::set<uint32_t>& GetUnknownKeys() const { return fUnknownKeys; }

  static int32_t PSBlendToQVBlend(uint32_t key) { return int32_t(key); }
  static uint32_t QVBlendToPSBlend(int32_t blend) { return uint32_t(blend); }
  // True for the blend keys that keep a file's layers.
  static bool IsSupportedBlend(uint32_t key);

  // The layered photo document's blocks inside a record (its own source file): reading one
  // block of a key it knows (*handled false for others), writing its blocks after "luni",
  // and the smart-object pixels of the record's smart items.
  int ReadQVPhotoLayerBlock(QVStreamRef stream, uint32_t key, uint64_t length, bool* handled);
  int WriteQVPhotoLayerBlocks(QVStreamRef stream);
  int ReadSmartItemsPixels(QVStreamRef stream, uint64_t length, QVProgressRef progress);
  int WriteSmartItemsPixels(QVStreamRef stream, QVProgressRef progress);
  // Moves the layered photo document's fields between the record and a document layer:
  // from the layer when writing, onto the layer when reading (smart record, linear and CFA
  // information, original rectangles, content kind and fill colour).
  int TakeQVPhotoFields(CImageLayer* layer);
  int ApplyQVPhotoFields(CImageLayer* layer);

  // File values.
  int32_t fVersion = 1;
  int32_t fDepth = 8;
  int32_t fColorMode = 3;
  int32_t fColorPlanes = 3;  // colour planes of the file's mode (reading: checks channel ids)
  _QVRect fRect{};
  uint32_t fBlendKey = 0x6E6F726D;  // "norm"
  uint8_t fOpacity = 255;
  uint8_t fClipping = 0;
  uint8_t fFlags = 0x08;
  uint8_t fFiller = 0;
  int32_t fTransparencyCount = 0;
  int32_t fUserMaskCount = 0;
  // Writing.
  int16_t fCompression = 0;
  int32_t fJpegQuality = 100;
  // User mask.
  _QVRect fMaskRect{};
  uint8_t fMaskDefaultColor = 255;
  bool fMaskEnabled = true;
  bool fMaskInverted = false;
  bool fMaskRelative = false;
  // Layered photo document.
  bool fQVPhoto = false;
  bool fToneCurve = false;
  int32_t fContent = 0;
  int32_t fFillColor[4] = {0, 0, 0, 1};
  // Samples.
  bool fLoad8As16 = false;
  bool fPixelsDamaged = false;
  bool fNormalizeMasks = false;
  // Set when a group block ("lsct"/"lsdk" of type 1 to 3) was met: the file has groups.
  bool fGroupRecord = false;
  // Set when the record's sides cross: the record is kept but not valid.
  bool fCrossedRect = false;

 private:
  int ReadExtraData(QVStreamRef stream, uint64_t end);
  int ReadTaggedBlock(QVStreamRef stream, uint32_t key, uint64_t length);
  int WriteMaskData(QVStreamRef stream);
  // The image a channel's pixels go to, or null when the channel is passed over.
  QVImageRef TargetImage(const PSDChannelRec* channel, int32_t* outPlane) const;
  void NormalizeMask();

  CFMutableArrayRef fChannels;
  CFStringRef fName = nullptr;
  CImageLayer* fLayer = nullptr;
  CFArrayRef fSmartItems = nullptr;
  CFStringRef fUniqueID = nullptr;
  QVLinearImageInfoRef fLinearInfo = nullptr;
  QVCFAImageInfoRef fCFAInfo = nullptr;
  _QVRect fOrigRect100{};
  _QVRect fOrigRect100Mask{};
  std::set<uint32_t> fUnknownKeys;
  uint64_t fExtraLengthPos = 0;
};
