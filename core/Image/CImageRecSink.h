// The row-sink image record: a decoder writes its rows top to bottom, they wait in a small window
// of rows until every sample of them is written, and each finished band goes to the consumer's
// callback at once; the record never holds the whole image.
#pragma once

#include <cstdint>
#include <vector>

#include "CImageRec.h"
#include "QVImage.h"

class CImageRecMemory;

class CImageRecSink : public CImageRec {
 public:
  CImageRecSink(QVImageRowSinkCallback callback, void* refCon);

  // Made through Initialize only: other records are not made of a sink's kind (1025).
  int CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                     int32_t transparency, bool allocate, CImageRec** outRecord) override;
  int Initialize(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace, int32_t transparency,
                 QVImageDataSourceType dataSourceType, bool allocate) override;
  using CImageRec::Initialize;
  void* LockBuffer() override { return nullptr; }
  void UnlockBuffer() override {}
  int AllocateBuffer() override { return 0; }
  // Rows still in the window only (rows handed on are gone: 1025).
  int Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes, QVImageIOFlags flags) override;
  // Rows not yet handed on; the finished rows at the window's top go to the callback before
  // the write returns (its answer, when not 0, is the write's).
  int Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
            QVImageIOFlags flags) override;
  int Fill(uint8_t) override { return kQVResultUnsupported; }
  int ReadWithConversion(const _QVRect&, const _QVImageConvertDesc&, void*) override { return kQVResultUnsupported; }
  int WriteWithConversion(const _QVRect&, const _QVImageConvertDesc&, const void*) override {
    return kQVResultUnsupported;
  }
  int Blit2(const _QVRect&, CImageRec*, const _QVRect&, int32_t, QVBlitMode, struct __QVProgress*) override {
    return kQVResultUnsupported;
  }
  // Hands on every row not handed yet, finished or not (never-written samples are zero, as a
  // new image's); later writes are refused (1025).
  int Finish();
  // Rows handed to the callback so far.
  int32_t RowsHanded() const { return fTop - fBounds.y; }

 protected:
  ~CImageRecSink() override;

 private:
  // Makes room in the window for rows up to (not including) end (finished rows are handed on
  // after every write, so the window grows to the tallest band written).
  int Reserve(int32_t end);
  // Hands the window's first count rows to the callback and moves the rest up.
  int Hand(int32_t count);
  int32_t FinishedRows() const;

  QVImageRowSinkCallback fCallback;
  void* fRefCon;
  CImageRecMemory* fWindow = nullptr;  // rows fTop .. fTop + capacity - 1
  CImageRecMemory* fBand = nullptr;    // the band handed on, over the window's first rows
  int32_t fCapacity = 0;
  int32_t fTop = 0;
  int64_t fRowSamples = 0;        // samples of a finished row
  std::vector<int64_t> fWritten;  // samples written of each window row
  bool fFinished = false;
};
