// The in-memory image record: the whole image in one contiguous buffer, allocated by the
// record or supplied by a caller, which the resampling blitters can address directly.
#pragma once

#include "CImageRec.h"

class ImageBuffer;
struct __QVBlitter;

class CImageRecMemory : public CImageRec {
 public:
  // Called once with a caller-supplied buffer when the record is destroyed.
  using FreeCallback = void (*)(void* buffer);

  CImageRecMemory();
  ~CImageRecMemory() override;

  int CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                     int32_t transparency, bool allocate, CImageRec** outRecord) override;
  void* LockBuffer() override { return fBuffer; }
  void UnlockBuffer() override {}
  bool IsContiguous() override { return true; }
  // Allocates or resizes the owned buffer to row bytes x height (new bytes are zero);
  // -50 with a caller-supplied buffer, -108 without memory.
  int AllocateBuffer() override;
  int Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes, QVImageIOFlags flags) override;
  int Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
            QVImageIOFlags flags) override;
  int Blit2(const _QVRect& dstRect, CImageRec* src, const _QVRect& srcRect, int32_t option, QVBlitMode mode,
            struct __QVProgress* progress) override;
  // Half floats (16-bit samples of kind 2) only; other descriptors 1025.
  int ReadWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, void* buffer) override;
  int WriteWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, const void* buffer) override;

  // A caller's pixel buffer (after an Initialize without allocation); not owned.
  void SetBuffer(void* buffer);
  void SetFreeCallback(FreeCallback callback) { fFreeCallback = callback; }
  bool OwnsBuffer() const { return fOwned; }
  // Buffers of at least this many bytes come from the shared memory pool (CMemPool).
  static constexpr int64_t kPooledBytes = int64_t{2} << 20;

 private:
  void InitMemory();
  // Gives the owned buffer back, to the pool or the heap.
  void FreeOwned();
  uint8_t* PixelAt(int32_t x, int32_t y) const;
  // The resampling blit of the source rectangle s of src (its whole destination starting at
  // destination) from bands of its rows through band; 1025 when the blitter takes no rows (the
  // caller blits the whole region instead).
  int BlitRowsFrom(__QVBlitter* blitter, CImageRec* src, const _QVRect& s, uint8_t* destination, ImageBuffer& band);
  // Checks an access of rect, prepares the sample conversion and, under the record's lock,
  // calls eachRow(io, pixels of the row, offset of the row in the caller's buffer, width).
  template <class EachRow>
  int AccessRows(const _QVRect& rect, bool write, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
                 QVImageIOFlags flags, EachRow&& eachRow);

  uint8_t* fBuffer = nullptr;
  bool fOwned = false;
  bool fPooled = false;  // the owned buffer is a pool block
  FreeCallback fFreeCallback = nullptr;
};

// The solid-fill record: geometry and format without pixels. Reads leave the caller's
// buffer unchanged, writes are dropped.
class CImageRecSolidFill : public CImageRec {
 public:
  CImageRecSolidFill() = default;

  int CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                     int32_t transparency, bool allocate, CImageRec** outRecord) override;
  void* LockBuffer() override { return nullptr; }
  void UnlockBuffer() override {}
  int AllocateBuffer() override { return 0; }
  int Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes, QVImageIOFlags flags) override;
  int Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
            QVImageIOFlags flags) override;
  int ReadWithConversion(const _QVRect&, const _QVImageConvertDesc&, void*) override { return kQVResultUnsupported; }
  int WriteWithConversion(const _QVRect&, const _QVImageConvertDesc&, const void*) override {
    return kQVResultUnsupported;
  }
};
