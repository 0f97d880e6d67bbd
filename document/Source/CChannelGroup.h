// A channel group: an ordered list of channel descriptions and the image whose planes they
// describe, shared copy-on-write with shallow copies; base of layers, masks, alpha and selections.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "CImageChannel.h"
#include "QVImage.h"

// Kinds of group.
enum : int32_t { kGroupPlain = 0, kGroupLayer = 1, kGroupAlpha = 4 };

class CChannelGroup : public CBaseCore {
 public:
  explicit CChannelGroup(int32_t kind = kGroupPlain, int32_t colorSpace = 0);
  ~CChannelGroup() override;

  // Checks, then reads the group keys and channels; a refused dictionary logs 1006.
  virtual int Load(CFDictionaryRef info);
  virtual void AddChannel(CImageChannel* channel);
  virtual void AddChannels(CFArrayRef channels);
  virtual CFMutableDictionaryRef GetInfoCopy() const;
  virtual int CreateImage();
  virtual void SetImage(QVImageRef image);
  virtual QVImageRef GetImage() const { return fImage; }
  virtual int CreateDstImage();
  virtual void SetDstImage(QVImageRef image);
  virtual QVImageRef GetDstImage() const { return fDstImage; }
  virtual CFArrayRef GetChannels() const { return fChannels; }
  virtual void SetDepth(int32_t depth);
  virtual int32_t GetDepth() const { return fDepth; }
  virtual int SetBounds(_QVRect rect) { return AdjustBounds(rect); }
  virtual _QVRect GetBounds() const { return fRect; }
  virtual bool GetDirty() const;
  virtual void SetDirty(bool dirty);
  virtual void SetName(CFStringRef name);
  virtual CFStringRef GetName() const { return fName; }
  virtual void SetID(int32_t identifier) { fID = identifier; }
  virtual int32_t GetID() const { return fID; }
  // Columns and rows of tiles covering the group; a tile size of 0 or less gives 0 and 0.
  virtual void GetTileInfo(int32_t tileWidth, int32_t tileHeight, int32_t* outColumns, int32_t* outRows) const;
  virtual int CompareByID(const CChannelGroup* other) const;
  virtual int Copy(CChannelGroup* destination, bool shallow);
  virtual int MakeMutable();
  virtual int Rotate(_QVRect canvas, int32_t direction);

  // 0 when a group dictionary from another process is acceptable, else 1006.
  static int CheckInfo(CFDictionaryRef info);
  // The check Load applies: the class's own CheckInfo.
  virtual int CheckLoadInfo(CFDictionaryRef info) const { return CheckInfo(info); }
  // Reads a dictionary that passed the class's check.
  virtual void Fill(CFDictionaryRef info);

  virtual int AdjustBounds(_QVRect rect);
  virtual int CreateMips();
  virtual void ClearMips();
  int PurgeMips();
  void SetMips(CFArrayRef mips);
  CFArrayRef GetMips() const { return fMips; }
  bool HasTransparency() const;

  int32_t GetKind() const { return fKind; }
  int32_t GetColorSpaceType() const { return fColorSpace; }
  void SetColorSpaceType(int32_t colorSpace) { fColorSpace = colorSpace; }
  bool HasPrivatePixels() const { return fPrivate; }
  CImageChannel* ChannelAt(CFIndex index) const;
  CFIndex ChannelCount() const { return CFArrayGetCount(fChannels); }

 protected:
  // Writes the keys every group dictionary carries into dict.
  void WriteGroupKeys(CFMutableDictionaryRef dict) const;
  // The shallow-copy part of Copy for the classes built on this one.
  int CopyGroupInto(CChannelGroup* destination, bool shallow);

  int32_t fID = 0;
  CFStringRef fName = nullptr;
  _QVRect fRect{};
  int32_t fDepth = 0;
  CFMutableArrayRef fChannels;
  QVImageRef fImage = nullptr;
  QVImageRef fDstImage = nullptr;
  int32_t fKind;
  int32_t fColorSpace;
  CFMutableArrayRef fMips;
  bool fPrivate = true;
};

// A new mutable array that retains core objects (channels, groups, images).
CFMutableArrayRef DocNewCoreArray();

// A new image like image (its creation parameters) but of the size of rect, with the whole
// of image drawn into it (blit mode 3); none, and 0, when there is no image.
int DocCreateDrawnUp(QVImageRef image, _QVRect rect, QVImageRef* outImage);
// The image scaled by the factor (blit mode 3); a failure other than 1007 is logged.
int DocCreateScaledDown(QVImageRef image, float scale, QVImageRef* outImage);

// A new group of the source's class filled by the source's Copy; *outCopy stays null on failure.
template <class T>
int DocCreateGroupCopy(T* source, T** outCopy, bool shallow) {
  if (!outCopy) return kQVResultBadParam;
  *outCopy = nullptr;
  auto* copy = new T();
  int err = source->Copy(copy, shallow);
  if (err) {
    copy->Release();
    return err;
  }
  *outCopy = copy;
  return 0;
}
