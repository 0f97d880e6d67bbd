// The counted image every render and data provider hands out: a core image's pixels shared
// read-only (retained, never copied), where they lie in the render's output, and a name.
#pragma once

#include <QString>
#include <cstdint>

#include "CBaseCore.h"
#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVImage.h"

class QVCoreImage : public CBaseCore {
 public:
  // Retains the pixels (null makes an empty image). The extent defaults to the pixels' own
  // bounds; the name to "static_image".
  explicit QVCoreImage(QVImageRef pixels);
  QVCoreImage(QVImageRef pixels, const _QVRectF& extent, const QString& name);
  QVCoreImage(const QVCoreImage&) = delete;
  QVCoreImage& operator=(const QVCoreImage&) = delete;

  // The pixels, borrowed; every holder shares them, so nobody writes into them. Null when empty.
  QVImageRef image() const { return fPixels; }
  // A new reference to the pixels for the caller to release; null when empty.
  QVImageRef copyImage() const;
  bool isEmpty() const { return fPixels == nullptr; }

  // Where the pixels lie, in pixels of the render's output (origin and size; the size is the
  // pixels' own unless a provider stretches them).
  const _QVRectF& extent() const { return fExtent; }
  void setExtent(const _QVRectF& extent) { fExtent = extent; }
  int32_t width() const;
  int32_t height() const;

  // The name the image goes by in the image tracking reports ("static_image" and the like).
  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }

  // The pixels' magnification relative to the photo at 100 % (1 unless the maker set it).
  float scale() const { return fScale; }
  void setScale(float scale) { fScale = scale; }
  // The generation of the render request that made the image (0 for images of no request).
  uint64_t generation() const { return fGeneration; }
  void setGeneration(uint64_t generation) { fGeneration = generation; }
  // The newest control input the request contained (serial 0: none) and its steady-clock time.
  uint64_t inputSerial() const { return fInputSerial; }
  int64_t inputNs() const { return fInputNs; }
  void setInput(uint64_t serial, int64_t ns) {
    fInputSerial = serial;
    fInputNs = ns;
  }
  // The profile the pixels are encoded in (borrowed; retained by the image); null when the maker
  // did not say, which viewers read as sRGB.
  QVColorProfileRef colorProfile() const { return fProfile; }
  void setColorProfile(QVColorProfileRef profile);
  // What the maker tells of an image it made from an earlier answer of its own: outside rect
  // (this image's pixels) the pixels are those of its answer of generation since at the same
  // extent and scale. A viewer showing that answer then draws only the rectangle anew. Without
  // it (since 0) the image may differ anywhere.
  void setChangedSince(uint64_t since, const _QVRect& rect) {
    fChangedSince = since;
    fChanged = rect;
  }
  // Whether the image tells that it differs from the answer of generation since only inside rect.
  bool changedSince(uint64_t since, _QVRect& rect) const {
    if (fChangedSince == 0 || fChangedSince != since) return false;
    rect = fChanged;
    return true;
  }

 // --- Live images, for the leak checks of the developer's harness ---
  // How many images exist now (every thread's).
  static int64_t allocatedImageCount();
  // While tracking is on, each image made is noted until it is destroyed; createReport names the
  // noted ones still alive ("N live images:" and a name a line); reset forgets the notes.
  static void setTrackImages(bool on);
  static QString createReport();
  static void resetImageTracking();

 protected:
  ~QVCoreImage() override;

 private:
  QVImageRef fPixels = nullptr;
  _QVRectF fExtent{0, 0, 0, 0};
  QString fName;
  float fScale = 1.0f;
  uint64_t fGeneration = 0;
  uint64_t fInputSerial = 0;
  int64_t fInputNs = 0;
  QVColorProfileRef fProfile = nullptr;
  uint64_t fChangedSince = 0;
  _QVRect fChanged{0, 0, 0, 0};
};
