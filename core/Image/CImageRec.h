// The abstract image record behind every image handle: geometry, format, name and lock,
// and everything common to the storage kinds, written in terms of their rectangle reads
// and writes (blits, fills, copies, crops, sample conversions, comparison, raw dump).
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <atomic>
#include <cstdint>

#include "CBaseCore.h"
#include "QVImageRecordTypes.h"
#include "QVThread.h"

class CImageTile;
class ImageSampleIO;
struct ImageSampleLayout;
struct __QVProgress;
struct __QVStream;

class CImageRec : public CBaseCore {
 public:
  // ---- storage-kind operations (virtual, in slot order) ----
  virtual int Purge();
  virtual int PurgeTile(CImageTile* tile);
  virtual void AdjustOrigin(_QVPoint origin);
  // New bounds and planes lo..hi; sizes are recomputed and the kind's storage follows. On
  // failure the record keeps its former geometry. 1005 for an empty rectangle or planes
  // out of order.
  virtual int AdjustBounds(const _QVRect& rect, int32_t lo, int32_t hi);
  // A new record of this record's kind, initialised (one reference for the caller).
  virtual int CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                             int32_t transparency, bool allocate, CImageRec** outRecord) = 0;
  virtual void* LockBuffer() = 0;
  virtual void UnlockBuffer() = 0;
  // Every byte of every row set to value.
  virtual int Fill(uint8_t value);
  // Rectangle reads and writes: the rectangle lies inside the bounds (else 1005); planes
  // lo..hi of each pixel (hi -1: through the last); buffer rows rowBytes apart (< 1: packed).
  virtual int Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                   QVImageIOFlags flags) = 0;
  virtual int Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
                    QVImageIOFlags flags) = 0;
  virtual bool IsContiguous();
  // Called on the source: copies or resamples srcRect of this record into dstRect of dst.
  virtual int Blit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect, int32_t option, QVBlitMode mode,
                   struct __QVProgress* progress);
  // Called on the destination; the base asks the source's Blit.
  virtual int Blit2(const _QVRect& dstRect, CImageRec* src, const _QVRect& srcRect, int32_t option, QVBlitMode mode,
                    struct __QVProgress* progress);
  virtual void Dump(CFStringRef prefix, CFURLRef folder);
  virtual void DumpCoherenceStateTileMap();
  virtual int Initialize(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                         int32_t transparency, QVImageDataSourceType dataSourceType, bool allocate);
  virtual int Initialize(struct __QVStream* stream);
  // The tile at (row, column), handed out with its use lock held (the caller releases it
  // with ReleaseUse whatever the result). The base has no tiles: null and 1025.
  virtual int GetNativeTile(int32_t row, int32_t column, QVImageNativeTileFlags flags, CImageTile** outTile);
  virtual bool GetTileLoaded(int32_t row, int32_t column);
  virtual bool TileInUse();
  virtual int SetKeepResident(int32_t value);
  virtual int Save(struct __QVStream* stream);
  virtual int ReadWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, void* buffer) = 0;
  virtual int WriteWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, const void* buffer) = 0;
  virtual int StretchBlit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                          struct __QVProgress* progress);
  virtual int AllocateBuffer() = 0;

  // ---- fields ----
  void SetName(CFStringRef name);
  CFStringRef GetName() const { return fName; }
  int LockMutex() { return QVMutexLock(fMutex); }
  int UnlockMutex() { return QVMutexUnlock(fMutex); }
  QVMutexRef GetMutex() const { return fMutex; }

  _QVRect GetBounds() const { return fBounds; }
  int32_t GetWidth() const { return fBounds.width; }
  int32_t GetHeight() const { return fBounds.height; }
  int32_t GetLoPlane() const { return fLoPlane; }
  int32_t GetHiPlane() const { return fHiPlane; }
  int32_t GetNumPlanes() const { return fPlaneBytes > 0 ? fColBytes / fPlaneBytes : 0; }
  int32_t GetPlaneBytes() const { return fPlaneBytes; }
  // Plane bytes and depth = plane bytes x 8; nothing else is recomputed.
  void SetPlaneBytes(int32_t planeBytes) {
    fPlaneBytes = planeBytes;
    fDepth = planeBytes * 8;
  }
  // Plane bytes and depth together with the column and row bytes that follow from them;
  // 1005 for plane bytes other than 1, 2 and 4, 1025 while the record holds storage.
  int ChangePlaneBytes(int32_t planeBytes);
  int32_t GetColBytes() const { return fColBytes; }
  int64_t GetRowBytes() const { return fRowBytes; }
  int64_t GetSize() const { return fSize; }
  double GetRate() const { return fRate; }
  void SetRate(double rate) { fRate = rate; }
  int16_t GetPadding() const { return fPadding; }
  void SetPadding(int16_t padding) { fPadding = padding; }
  int32_t GetDepth() const { return fDepth; }
  int32_t GetID() const { return fID; }
  void SetID(int32_t id) { fID = id; }
  int32_t GetInternalID() const { return fInternalID; }
  void* GetRefCon() const { return fRefCon; }
  void SetRefCon(void* refCon) { fRefCon = refCon; }
  int32_t GetRefCon2() const { return fRefCon2; }
  void SetRefCon2(int32_t refCon) { fRefCon2 = refCon; }
  int32_t GetMipLevel() const { return fMipLevel; }
  void SetMipLevel(int32_t level) { fMipLevel = level; }
  int32_t GetType() const { return fType; }
  void SetType(int32_t type) { fType = type; }
  QVColorSpaceType GetColorSpaceType() const { return fColorSpace; }
  void SetColorSpaceType(QVColorSpaceType colorSpace) { fColorSpace = colorSpace; }
  int32_t GetTransparency() const { return fTransparency; }
  void SetTransparency(int32_t transparency) { fTransparency = transparency; }
  QVImageDataSourceType GetDataSourceType() const { return fDataSourceType; }
  bool GetLensCorrectionBurned() const { return fLensCorrectionBurned; }
  void SetLensCorrectionBurned(bool burned) { fLensCorrectionBurned = burned; }
  int32_t GetKeepResident() const { return fKeepResident.load(std::memory_order_acquire); }

  // ---- pixels through tiles ----
  // Reads the tile's own rectangle into its storage (a tile without column bytes gets the
  // record's); SetImageTile writes the tile's rectangle from its storage. Packed rows.
  int GetImageTile(CImageTile* tile, int32_t lo, int32_t hi, QVImageIOFlags flags);
  int SetImageTile(CImageTile* tile, int32_t lo, int32_t hi, QVImageIOFlags flags);
  // Blit of rect to the same rectangle of dst, mode 0.
  int GetImage(const _QVRect& rect, CImageRec* dst);

  // ---- blit workers (called by Blit with clipped rectangles of one format) ----
  int FixedBlit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect, struct __QVProgress* progress);
  int StretchBilinearBlit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                          struct __QVProgress* progress);
  int StretchBilinearBlit8(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                           struct __QVProgress* progress);
  int StretchBilinearBlit16(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                            struct __QVProgress* progress, bool fourPlanes);
  int StretchBilinearBlitSlow(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                              struct __QVProgress* progress);
  int StretchBilinearBlitFloat(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                               struct __QVProgress* progress);

  // ---- fills ----
  // One value per plane lo..hi (hi -1: the last): 0..1, clamped and scaled to the depth.
  int FillColor(const float* values, int32_t lo, int32_t hi);
  int FillTransparent();
  int FillCheckerboard(int32_t cellSize, float red, float green, float blue);

  // ---- new records (one reference for the caller) and in-place conversions ----
  int Resize(const _QVRect& rect, QVResizeMode mode);
  int CreateCopy(CImageRec** outRecord);
  int CreateCrop(const _QVRect& rect, CImageRec** outRecord);
  // A copy with count more planes, each 0xFF bytes; only count 1 is served (else 1005).
  int CreateCopyAddingChannels(int32_t count, CImageRec** outRecord);
  int ConvertToPremultipliedAlpha();
  int ConvertToMask();
  int Convert8000toFFFF();
  int ConvertFFFFto8000();
  bool Equal(CImageRec* other);
  static void MemCopy(void* destination, const void* source, size_t length);

  // ---- diagnostics ----
  // "Bounds check failure!" with the four rectangles as the title of a stack dump.
  static void LogBoundsFail(const _QVRect& srcRect, const _QVRect& srcBounds, const _QVRect& dstRect,
                            const _QVRect& dstBounds);

  // ---- process-wide registry of records ----
  static void AddImage(CImageRec* record);
  static void RemoveImage(CImageRec* record);
  static int64_t GetTotalImages();
  static void ResetImageTracking();
  static void DumpImageReport();

 protected:
  CImageRec();
  ~CImageRec() override;
  void Init();

  // True when rect is not empty and lies inside the bounds.
  bool RectInBounds(const _QVRect& rect) const;
  ImageSampleLayout SampleLayout() const;
  // Prepares io for planes lo..hi given in the record's plane numbering.
  int PrepareIO(ImageSampleIO& io, bool write, int32_t lo, int32_t hi, QVImageIOFlags flags) const;
  // Walks the whole record row by row: read (all planes) into a row buffer, let change()
  // rework it, write it back. change returns 0 or a code that ends the walk.
  template <class Change>
  int RewriteRows(Change change);

  bool fLensCorrectionBurned = false;
  _QVRect fBounds = {0, 0, 0, 0};
  int32_t fLoPlane = 0;
  int32_t fHiPlane = 0;
  int32_t fPlaneBytes = 0;
  int32_t fColBytes = 0;
  int64_t fRowBytes = 0;
  int64_t fSize = 0;
  double fRate = 0;
  int16_t fPadding = -2;
  int32_t fDepth = 0;
  int32_t fID = 0;
  int32_t fInternalID = 0;
  void* fRefCon = nullptr;
  int32_t fRefCon2 = 0;
  int32_t fMipLevel = 0;
  int32_t fType = 0;
  QVColorSpaceType fColorSpace = 0;
  int32_t fTransparency = 0;
  QVImageDataSourceType fDataSourceType = 0;
  CFStringRef fName = nullptr;
  QVMutexRef fMutex = nullptr;
  std::atomic<int32_t> fKeepResident{0};
};

// The affine resample of blit mode 3 (called by Blit with the clipped rectangles).
int CImageRecAffineBlit(CImageRec* src, const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect);

inline CImageRec* ImageOf(struct __QVImage* image) { return reinterpret_cast<CImageRec*>(image); }
inline struct __QVImage* HandleOf(CImageRec* record) { return reinterpret_cast<struct __QVImage*>(record); }
