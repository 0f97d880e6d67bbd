// The paged image record: square tiles that get storage when first written, kept under the
// process-wide budget of the tile cache and paged to the scratch store; it also writes
// itself to a stream in a compressed tiled form and reads itself back.
#pragma once

#include <cstdarg>

#include "CImageRec.h"

class ImageSampleIO;

class CImageRecFile : public CImageRec {
 public:
  static constexpr int32_t kTileSize = 512;
  // Tiles of the temporary records of the stream form.
  static constexpr int32_t kStreamTileSize = 256;
  // An image smaller than a tile each way gets one tile of its own size, rounded up to this:
  // its memory follows its pixels (a layer of 100 x 100 does not hold a tile of 512 x 512).
  static constexpr int32_t kSmallTileStep = 16;

  // tileSize 0: kTileSize, or one smaller tile for an image smaller than it (TileSizeFor).
  explicit CImageRecFile(int32_t tileSize = 0);
  // The side of the square tiles of a grid over rect when no size was asked for.
  static int32_t TileSizeFor(const _QVRect& rect);

  int CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                     int32_t transparency, bool allocate, CImageRec** outRecord) override;
  int Initialize(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace, int32_t transparency,
                 QVImageDataSourceType dataSourceType, bool allocate) override;
  // Reads the stream form; the record gets bounds (0, 0, width, height). 1006 for a header
  // or entry that does not hold together.
  int Initialize(struct __QVStream* stream) override;
  int Save(struct __QVStream* stream) override;
  void* LockBuffer() override { return nullptr; }
  void UnlockBuffer() override {}
  int AllocateBuffer() override { return 0; }
  int Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes, QVImageIOFlags flags) override;
  int Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
            QVImageIOFlags flags) override;
  int Fill(uint8_t value) override;
  // Out of the grid: null and -1. Flag 0x01 hands the tile out without storage or loading.
  int GetNativeTile(int32_t row, int32_t column, QVImageNativeTileFlags flags, CImageTile** outTile) override;
  bool GetTileLoaded(int32_t row, int32_t column) override;
  bool TileInUse() override;
  int Purge() override;
  // Saves the tile when changed and frees its storage; 1003 when it is in use; a failed
  // save (logged) keeps the tile and its pixels.
  int PurgeTile(CImageTile* tile) override;
  // Non-zero: every tile brought in and never purged, and accesses run without the record
  // mutex (each tile under its use lock). 0 gives the tiles back to the purge.
  int SetKeepResident(int32_t value) override;
  void AdjustOrigin(_QVPoint origin) override;
  int AdjustBounds(const _QVRect& rect, int32_t lo, int32_t hi) override;
  int Blit2(const _QVRect& dstRect, CImageRec* src, const _QVRect& srcRect, int32_t option, QVBlitMode mode,
            struct __QVProgress* progress) override;
  // A new in-memory record with this record's format over rect, holding its pixels there.
  int CopyRect(const _QVRect& rect, CImageRec** outCopy);
  // Half floats (16-bit samples of kind 2) only; other descriptors 1025.
  int ReadWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, void* buffer) override;
  int WriteWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, const void* buffer) override;
  void DumpCoherenceStateTileMap() override;

  int SetupTiles(const _QVRect& rect);
  void FreeTiles();
  int ReadWrite(bool write, const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                QVImageIOFlags flags);
  int PurgeTiles();
  void AdjustTileRects();
  int SaveImpl(struct __QVStream* stream);
  void DebugLog(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A memory record of one tile's size and this record's format, made once; lent.
  int GetTilePad(CImageRec** outRecord);
  void ResetTileParents();

  int32_t GetIndex(int32_t row, int32_t column) const { return row * fTileColumns + column; }
  _QVRect GetRectForTile(int32_t row, int32_t column) const;
  // First and last tile row and column touched by rect (offsets from the bounds origin).
  void GetTileRange(const _QVRect& rect, int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow,
                    int32_t* lastColumn) const;
  int32_t GetTileCount() const { return fTileCount; }
  int32_t GetTileRows() const { return fTileRows; }
  int32_t GetTileColumns() const { return fTileColumns; }
  int32_t GetTileSize() const { return fTileSize; }
  // The tile at index, lent without its use lock (for inspection).
  CImageTile* GetTileAt(int32_t index) const { return index >= 0 && index < fTileCount ? fTiles[index] : nullptr; }

 protected:
  ~CImageRecFile() override;

 private:
  // GetNativeTile; with overwrite the caller writes every byte of the tile's storage at
  // once, so a tile without storage gets it without clearing or loading.
  int HandOutTile(int32_t row, int32_t column, QVImageNativeTileFlags flags, bool overwrite, CImageTile** outTile);
  int MoveTilePixels(bool write, CImageTile* tile, const _QVRect& part, const ImageSampleIO& io, uint8_t* buffer,
                     int64_t stride);
  // For a read of rect into buffer: a tile never given storage (never written) reads as zeros
  // without storage made for it; true when it was such a tile.
  bool ReadUnwritten(CImageTile* tile, const _QVRect& rect, int32_t pixelBytes, uint8_t* buffer, int64_t stride);
  int ConvertTiles(bool write, const _QVRect& rect, const _QVImageConvertDesc& desc, uint8_t* buffer);
  int ReadStreamTiles(struct __QVStream* stream, CImageRecFile* temp);

  int32_t fTileCount = 0;
  int32_t fTileRows = 0;
  int32_t fTileColumns = 0;
  int32_t fAskedTileSize;  // 0: chosen for each grid
  int32_t fTileSize;
  CImageTile** fTiles = nullptr;
  CImageRec* fTilePad = nullptr;
};
