// Moves pixels between the core's images and the scaler's tiles for the wing bridge: the source
// photo's colour channels read into a tile, one plane of a tile written into a channel of the
// target image (its width and height cut to the image).
#pragma once

#include <cstdint>
#include <vector>

#include "QVImage.h"
#include "YBImageTile.h"
#include "YBRect64.h"

class YBImageAccess {
 public:
  // One channel the access reads or writes: of the source (kind 0) or of the target (kind 1).
  struct ChannelSpec {
    int32_t kind = 0;
    int32_t index = 0;
    YBRect64 bounds;
    QVImageRef image = nullptr;  // not retained
  };

  YBImageAccess() = default;
  ~YBImageAccess();
  YBImageAccess(const YBImageAccess&) = delete;
  YBImageAccess& operator=(const YBImageAccess&) = delete;

  // Retains both images (the old ones released) and lists their channels: at most three colour
  // channels of the source, every channel of the target. 0; 1005 for a missing image (logged),
  // the lists then empty.
  int init(QVImageRef source, QVImageRef target);
  void dealloc();

  QVImageRef source() const { return fSource; }
  QVImageRef target() const { return fTarget; }
  int32_t mergedCount() const { return fMergedCount; }
  int32_t targetCount() const { return fTargetCount; }
  // The source's colour channels: its channels less its transparency.
  int32_t mergedChannelCount() const;
  int32_t getCompositeColBytes() const { return fSource ? QVImageGetColBytes(fSource) : 0; }
  bool mergedCompositeTransparency() const { return fSource && QVImageGetTransparency(fSource) != 0; }
  int32_t mergedCompositePlaneBytes() const { return fSource ? QVImageGetPlaneBytes(fSource) : 0; }
  int32_t mergedCompositeNumPlanes() const { return fSource ? QVImageGetNumPlanes(fSource) : 0; }
  bool alphaFlag() const { return fAlphaFlag; }

  // Channels 0 .. tile planes - 1 of the source at the tile's rectangle, interleaved. 0; 1005
  // without a source; the read's code (logged).
  int readMergedCompositeChannel(YBImageTile& tile) const;
  // One channel of a spec, or of the index-th spec of a list, at the tile's rectangle into a
  // one-plane tile. 0; 1005 for a spec without image or an index outside the list.
  int readChannel(const ChannelSpec& spec, YBImageTile& tile) const;
  int readMergedChannel(int index, YBImageTile& tile) const;
  int readTargetChannel(int index, YBImageTile& tile) const;
  // A one-plane tile into the index-th channel of the target at the tile's rectangle. 0; 1005 for
  // an index not below the target count; the write's code (logged).
  int writeTargetChannel(int index, YBImageTile& tile) const;
  int writeChannel(const ChannelSpec* spec, YBImageTile& tile) const;
  static int writeQVImageChannel(QVImageRef image, int channel, YBImageTile& tile);
  // The tile into the alpha channel (3) of an RGBA target.
  int writeTargetTransparency(YBImageTile& tile) const { return writeQVImageChannel(fTarget, 3, tile); }
  void initAlphaChannels() { fAlphaCount = 0; }
  int writeAlphaChannel() { return 0; }

 private:
  QVImageRef fSource = nullptr;  // retained
  QVImageRef fTarget = nullptr;  // retained
  int32_t fMergedCount = -1;
  int32_t fTargetCount = -1;
  int32_t fAlphaCount = -1;
  bool fAlphaFlag = false;
  std::vector<ChannelSpec> fTargetList, fMergedList, fAlphaList;
};
