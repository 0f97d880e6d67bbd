// A TIFF structure: header, byte order and the chain of directories of TIFF files, EXIF
// blocks and TIFF-based raw files, read without decoding image data, and written back.
#pragma once

#include <vector>

#include "CBaseCore.h"
#include "QVStream.h"
#include "TiffCustomBehaviors.h"
#include "TiffIFD.h"

class QV_EXPORT TiffDoc : public CBaseCore {
 public:
  using IFDFactory = TiffIFD* (*)();

  TiffDoc();
  ~TiffDoc() override;

  int Open(QVStreamRef stream);
  void SetStream(QVStreamRef stream);
  QVStreamRef GetStream() const { return fStream; }
  void SetTagBehaviors(const TiffBehaviorList& rows) { fBehaviors = rows; }
  void SetLenient(bool lenient) { fLenient = lenient; }
  void SetIFDFactory(IFDFactory factory) { fIFDFactory = factory; }

  // Header and directory chain. A chain that leaves the stream or comes back to a directory
  // already read ends quietly with the directories read so far. 0, -1 (no "II"/"MM"), 1029
  // (counts and offsets beyond the data or the value budget) or the stream's own code.
  int Read(int32_t parentTag = 0);
  // Byte order from "II"/"MM" (set on the document and the stream), then the offset of the
  // first directory; the 16-bit magic number is not checked.
  int ReadHeader(QVStreamRef stream, uint32_t* outFirstOffset);

  TiffIFD* GetIFD(size_t index) const { return index < fIFDs.size() ? fIFDs[index].get() : nullptr; }
  size_t GetIFDCount() const { return fIFDs.size(); }
  TiffIFDEntry* GetEntry(size_t index, uint32_t tag) const;
  TiffIFD* AddIFD();
  QVStreamByteOrder GetByteOrder() const { return fByteOrder; }
  void SetByteOrder(QVStreamByteOrder order) { fByteOrder = order; }
  uint64_t GetStreamLength() const { return fStreamLength; }

  // Header and every directory from the stream's start.
  int Write();

  // Position of the tag's 12-byte entry in the first directory of a TIFF stream (0 when
  // absent), and the overwriting of its value field with a 32-bit value.
  static int GetTagOffset(QVStreamRef stream, uint32_t tag, uint64_t* outOffset);
  static int UpdateTagData(QVStreamRef stream, uint32_t tag, uint32_t value);

 private:
  QVStreamRef fStream = nullptr;
  uint64_t fStreamLength = 0;
  std::vector<QVRef<TiffIFD>> fIFDs;
  QVStreamByteOrder fByteOrder = kQVStreamByteOrderLittleEndian;
  TiffBehaviorList fBehaviors;
  bool fLenient = false;
  IFDFactory fIFDFactory;
};
