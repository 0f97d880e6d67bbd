// Reading and writing a TIFF structure: header, directory chain, and the first directory's
// entry positions for in-place updates.
#include "TiffDoc.h"

#include "QVLog.h"
#include "TiffStreamIO.h"

namespace {
// Reads a TIFF header and follows its chain of directories, or writes both back, and can change a
// value in place without loading a directory. Reading goes from the header's offset to the first
// directory, then to the next offset that directory reports, until an offset is 0. One walk is
// lent to the directories in turn and carries the visited offsets and the value budget. Read and
// Write need a stream from Open or SetStream first.
TiffIFD* NewPlainDirectory() { return new TiffIFD(); }
}  // namespace

TiffDoc::TiffDoc() : fIFDFactory(NewPlainDirectory) {}

TiffDoc::~TiffDoc() {
  fIFDs.clear();
  if (fStream) QVStreamRelease(fStream);
}

int TiffDoc::Open(QVStreamRef stream) {
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  int rc = QVStreamOpen(stream);
  if (rc != 0) return rc;
  SetStream(stream);
  return 0;
}

void TiffDoc::SetStream(QVStreamRef stream) {
  if (stream) QVStreamRetain(stream);
  if (fStream) QVStreamRelease(fStream);
  fStream = stream;
}

int TiffDoc::ReadHeader(QVStreamRef stream, uint32_t* outFirstOffset) {
  *outFirstOffset = 0;
  int rc = QVStreamSetPos(stream, 0);
  if (rc != 0) return rc;
  char order[2];
  rc = tiffio::ReadExact(stream, order, 2);
  if (rc != 0) return rc;
  if (order[0] == 'I' && order[1] == 'I')
    fByteOrder = kQVStreamByteOrderLittleEndian;
  else if (order[0] == 'M' && order[1] == 'M')
    fByteOrder = kQVStreamByteOrderBigEndian;
  else
    return kQVResultGeneric;
  // The order must be set before the magic number and the offset are read, as both are multi-byte
  // values.
  QVStreamSetByteOrder(stream, fByteOrder);
  uint16_t magic = 0;  // 42 in TIFF, other numbers in raw containers: not checked
  rc = tiffio::Read16(stream, &magic);
  if (rc == 0) rc = tiffio::Read32(stream, outFirstOffset);
  return rc;
}

int TiffDoc::Read(int32_t parentTag) {
  if (!fStream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  uint32_t offset = 0;
  int rc = ReadHeader(fStream, &offset);
  if (rc != 0) return rc;
  rc = QVStreamGetLength(fStream, &fStreamLength);
  if (rc != 0) return rc;

  tiffio::Walk walk;
  while (offset != 0) {
    if (walk.visited.count(offset)) {
      QVLogUTF8("TIFF: directory chain comes back to offset %u; ended there\n", offset);
      break;
    }
    QVRef<TiffIFD> directory(fIFDFactory());
    TiffIFD* ifd = directory.get();
    fIFDs.push_back(std::move(directory));
    if (!fBehaviors.empty()) ifd->SetTagBehaviors(fBehaviors);
    if (offset >= fStreamLength) break;  // a chain leaving the data ends quietly
    walk.visited.insert(offset);
    rc = QVStreamSetPos(fStream, offset);
    if (rc != 0) return rc;
    ifd->SetLenient(fLenient);
    ifd->SetWalk(&walk, 0);
    rc = ifd->Read(fStream, parentTag);
    // The walk is a local of this method, so the directory must not keep a pointer to it, even
    // when the read failed.
    ifd->SetWalk(nullptr, 0);
    if (rc != 0) return rc;
    offset = ifd->GetNextOffset();
  }
  return 0;
}

TiffIFDEntry* TiffDoc::GetEntry(size_t index, uint32_t tag) const {
  TiffIFD* ifd = GetIFD(index);
  return ifd ? ifd->GetEntry(tag) : nullptr;
}

TiffIFD* TiffDoc::AddIFD() {
  QVRef<TiffIFD> directory(fIFDFactory());
  TiffIFD* ifd = directory.get();
  fIFDs.push_back(std::move(directory));
  return ifd;
}

int TiffDoc::Write() {
  if (!fStream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVStreamSetByteOrder(fStream, fByteOrder);
  const char* order = fByteOrder == kQVStreamByteOrderBigEndian ? "MM" : "II";
  int rc = QVStreamWrite(fStream, order, 2);
  if (rc == 0) rc = QVStreamWriteUInt16(fStream, 42);
  // Order mark, 42 and this offset take 2 + 2 + 4 = 8 bytes, so the first directory follows at 8
  // when writing began at position 0.
  if (rc == 0) rc = QVStreamWriteUInt32(fStream, 8);
  TiffIFD* previous = nullptr;
  for (size_t i = 0; rc == 0 && i < fIFDs.size(); ++i) {
    if (previous) {
      uint64_t here = 0;
      rc = tiffio::PadToEven(fStream);
      if (rc == 0) rc = QVStreamGetPos(fStream, &here);
      // A directory's place is known once its predecessor is written, so the 0 in the
      // predecessor's next field is replaced now. The last directory keeps its 0, which ends the
      // chain.
      if (rc == 0) rc = tiffio::Patch32(fStream, previous->GetNextFieldPosition(), uint32_t(here));
    }
    if (rc == 0) rc = fIFDs[i]->Write(fStream);
    previous = fIFDs[i].get();
  }
  return rc;
}

int TiffDoc::GetTagOffset(QVStreamRef stream, uint32_t tag, uint64_t* outOffset) {
  if (!stream || !outOffset) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outOffset = 0;
  TiffDoc scratch;
  uint32_t first = 0;
  uint64_t length = 0;
  int rc = scratch.ReadHeader(stream, &first);
  if (rc == 0) rc = QVStreamGetLength(stream, &length);
  if (rc == 0 && first >= length) return 0;  // no first directory inside the data
  if (rc == 0) rc = QVStreamSetPos(stream, first);
  uint16_t count = 0;
  if (rc == 0) rc = tiffio::Read16(stream, &count);
  for (uint32_t i = 0; rc == 0 && i < count; ++i) {
    uint64_t position = 0;
    uint8_t raw[12];
    rc = QVStreamGetPos(stream, &position);
    if (rc == 0) rc = tiffio::ReadExact(stream, raw, sizeof raw);
    // With the directory at 8, its count fills bytes 8 and 9, so entry 0 is at 10 and entry 2 at
    // 10 + 2 * 12 = 34.
    if (rc == 0 && tiffio::Get16(raw, tiffio::BigEndian(stream)) == tag) {
      *outOffset = position;
      return 0;
    }
  }
  return rc;
}

int TiffDoc::UpdateTagData(QVStreamRef stream, uint32_t tag, uint32_t value) {
  uint64_t position = 0;
  int rc = GetTagOffset(stream, tag, &position);
  // Position 0 belongs to the header, so here it means that the tag was not found; nothing is
  // written and the result is 0.
  if (rc != 0 || position == 0) return rc;
  // Tag, type and count take 2 + 2 + 4 bytes before the value field, so an entry at 34 has it at
  // 42. GetTagOffset has already set the byte order on the stream.
  rc = QVStreamSetPos(stream, position + 8);
  if (rc == 0) rc = QVStreamWriteUInt32(stream, value);
  return rc;
}
