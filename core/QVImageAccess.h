// Accessors for code that walks an image by rows or rectangles: a read-write accessor that
// serves pixels in place or through one buffer with edge repetition, and a mirroring reader.
#pragma once

#include <cstdint>

#include "QVCoreTypes.h"

// Failures are thrown as an int result code after they are logged (1007 is not logged):
// -108 when a buffer cannot be allocated, the image's code when a read or write fails.
// Catch them before a C function returns (QVGuard).
class QVImageAccess {
 public:
  // A rectangle by its edges; bottom and right are exclusive.
  struct VRect {
    int32_t top = 0, left = 0, bottom = 0, right = 0;

    VRect() = default;
    VRect(int32_t t, int32_t l, int32_t b, int32_t r) : top(t), left(l), bottom(b), right(r) {}
    static VRect FromRect(const _QVRect& r);
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const VRect& o) const {
      return top == o.top && left == o.left && bottom == o.bottom && right == o.right;
    }
    // Never of negative size: an empty result is a zero-size rectangle at the larger top-left.
    VRect Intersect(const VRect& o) const;
    VRect Union(const VRect& o) const;
    VRect operator*(int32_t k) const;
    // Top and left rounded toward minus infinity, bottom and right up (toward zero for
    // values of 0 or less): the coarser rectangle still covers the same area.
    VRect operator/(int32_t k) const;
  };

  // ReadRow's x meaning "the image's left edge".
  static constexpr int32_t kImageLeft = 134217728;

  QVImageAccess();
  // fillPixel (one pixel of the image's layout, or null) fills what lies outside the image;
  // without one the nearest edge pixel is repeated, of which copyAllChannels decides whether
  // the alpha sample goes along (else it is 0).
  QVImageAccess(struct __QVImage* image, const void* fillPixel, bool copyAllChannels);
  QVImageAccess(const QVImageAccess& other);
  QVImageAccess& operator=(const QVImageAccess&) = delete;
  // Writes pending changes back; a failure there is logged and dropped.
  ~QVImageAccess();

  void SetImage(struct __QVImage* image, const void* fillPixel, bool copyAllChannels);
  // Writes pending changes back, frees the buffer and lets the image go.
  void Dispose();

  // The rectangle's pixels, rows *outRowBytes apart: in place when the image keeps them in
  // one block, else in the accessor's buffer. Valid until the next call on this accessor.
  void* ReadRect(const _QVRect& rect, int32_t* outRowBytes);
  // Row y from x for width pixels; x = kImageLeft starts at the image's left edge and a
  // negative width runs to the image's right edge.
  void* ReadRow(int32_t y, int32_t x, int32_t width);
  // As the reads; the pixels are written back at the next flush.
  void* ReadWriteRect(const _QVRect& rect, int32_t* outRowBytes);
  void* ReadWriteRow(int32_t y, int32_t x, int32_t width);
  // Room for the rectangle's pixels, not read from the image: the caller fills every pixel,
  // which is written back at the next flush.
  void* WriteRect(const _QVRect& rect, int32_t* outRowBytes);
  void* WriteRow(int32_t y, int32_t x, int32_t width);
  // Writes a changed buffer back (only the part inside the image).
  void FlushBuffer();
  void Flush() { FlushBuffer(); }

  VRect RowToRect(int32_t y, int32_t x, int32_t width) const;
  // The address of r in the image's memory, or null.
  void* GetAddressInMemory(const VRect& r, int32_t* outRowBytes) const;
  // Makes the buffer hold r and r the current rectangle.
  void* AllocBuffer(const VRect& r, int32_t* outRowBytes);

  void SetOneRow(bool oneRow) { fOneRow = oneRow; }
  struct __QVImage* GetImage() const {
    return fImage;
  }
  int32_t GetPixelBytes() const { return fPixelBytes; }
  int32_t GetState() const { return fState; }

 private:
  void Init();
  void FillOutside(const VRect& r, int32_t firstReadRow, int32_t lastReadRow, int32_t firstReadCol,
                   int32_t lastReadCol);
  void ColourOnly(uint8_t* pixel, const uint8_t* from) const;

  struct __QVImage* fImage = nullptr;
  VRect fEdges;
  bool fOneRow = false;
  int32_t fRowBytes = 0;
  int32_t fPixelBytes = 0;
  int32_t fColourBytes = 0;
  uint8_t* fMemory = nullptr;
  const uint8_t* fFillPixel = nullptr;
  int32_t fState = 0;
  uint8_t* fBuffer = nullptr;
  uint64_t fCapacity = 0;
  VRect fCurrent;
  bool fDirect = false;  // the current rectangle is served from the image memory
};

// Read-only access for neighbourhood filters: what lies outside the image is the image
// mirrored at its edges (the edge pixel itself not repeated), as often as needed, so any
// margin reads inside the image; a one-pixel side repeats its only pixel.
class QVImageAccessWrapping {
 public:
  explicit QVImageAccessWrapping(struct __QVImage* image);
  // Over caller memory laid out like an image with these bounds; nothing is retained.
  QVImageAccessWrapping(const _QVRect& bounds, int32_t rowBytes, int32_t pixelBytes, void* buffer);
  QVImageAccessWrapping(const QVImageAccessWrapping&) = delete;
  QVImageAccessWrapping& operator=(const QVImageAccessWrapping&) = delete;
  ~QVImageAccessWrapping();

  // The rectangle's pixels, rows *outRowBytes apart; valid until the next read. A failed
  // image read is thrown as its code.
  const void* ReadRect(const _QVRect& rect, int32_t* outRowBytes);
  const void* ReadRow(int32_t y, int32_t x, int32_t width);
  void* AllocRect(const _QVRect& rect, int32_t* outRowBytes);
  // The start (left edge) of image row y, which lies inside the bounds.
  const uint8_t* RowBuffer(int32_t y);

  // The image index that position i (relative to the first pixel) mirrors onto, for a side
  // of n pixels: i modulo 2 (n - 1), reflected into 0 .. n - 1.
  static int32_t Mirror(int64_t i, int32_t n);

 private:
  struct __QVImage* fImage = nullptr;
  _QVRect fBounds = {0, 0, 0, 0};
  int32_t fRowBytes = 0;
  int32_t fPixelBytes = 0;
  uint8_t* fMemory = nullptr;
  uint8_t* fRectBuffer = nullptr;
  uint64_t fRectCapacity = 0;
  uint8_t* fRowBuffer = nullptr;
  int32_t fRowBufferRow = 0;
  bool fRowBufferValid = false;
};
