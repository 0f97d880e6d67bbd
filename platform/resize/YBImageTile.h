// A tile of the scaler: the pixels of a scene (interleaved planes of one or two bytes each) in a
// buffer of its own or one set from outside, copied from other tiles of the same scale.
#pragma once

#include <cstdint>
#include <vector>

#include "YBScene.h"

class YBImageTile {
 public:
  // The largest tile made (bytes): tiles are pieces of an image, never a whole large one.
  static constexpr int64_t kMaxBytes = int64_t(1) << 30;

  YBImageTile() = default;
  virtual ~YBImageTile() = default;
  YBImageTile(const YBImageTile&) = delete;
  YBImageTile& operator=(const YBImageTile&) = delete;

  // The tile's scene and pixel form; no buffer yet. 0; 1005 for planes outside 1-4, plane bytes
  // other than 1 or 2, or an alpha plane without a colour plane.
  int init(const YBScene& scene, int planes, int planeBytes, bool alpha);
  // A buffer of its own for the scene's pixel size (set from outside before: no longer used). 0;
  // 1005 before init or for an empty scene; 1002 for a tile beyond kMaxBytes.
  int realloc();
  // Every byte of the buffer.
  void fill(uint8_t byte);
  // The buffer: its own, or the one set; null before either.
  virtual uint8_t* bits() { return fBits ? fBits : (fOwn.empty() ? nullptr : fOwn.data()); }
  // A buffer of the caller's, at least rowBytes() x height bytes (not freed by the tile).
  void setBits(uint8_t* bits) { fBits = bits; }
  // The part of another tile of the same scale that this tile's scene covers, copied in; the rest
  // stays. 0; 1005 for another scale or pixel form or a tile without buffer.
  int subTileFromTile(YBImageTile& from);
  // A new one-plane tile of the scene holding one plane of this one (the caller deletes it), null
  // for a plane outside or a tile without buffer.
  YBImageTile* subTileFromPlane(int plane);

  const YBScene& scene() const { return fScene; }
  _QVRect pixelRect() const { return fScene.pixelRect(); }
  int planes() const { return fPlanes; }
  int planeBytes() const { return fPlaneBytes; }
  int pixelBytes() const { return fPlanes * fPlaneBytes; }
  int rowBytes() const { return pixelRect().width * pixelBytes(); }
  bool alpha() const { return fAlpha; }

 private:
  YBScene fScene;
  int fPlanes = 0, fPlaneBytes = 0;
  bool fAlpha = false;
  std::vector<uint8_t> fOwn;
  uint8_t* fBits = nullptr;
};
