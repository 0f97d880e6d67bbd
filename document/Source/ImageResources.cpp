// Framing of image-resource blocks: the block writer and the loop that reads a run of blocks,
// handing each handler a stream bounded to its block.
#include "ImageResources.h"

#include <algorithm>

#include "QVDocumentTypes.h"
#include "QVLog.h"

namespace {

constexpr uint32_t kSignature8BIM = 0x3842494D;  // "8BIM"

// The bytes of a Pascal name padded so that the length byte and the text are even.
uint64_t PaddedNameLength(uint8_t textLength) { return (uint64_t(textLength) + 2) & ~uint64_t(1); }

// A stream over a copy of size bytes from the current position (an empty one for size 0).
int CreateBlockStream(QVStreamRef stream, uint64_t pos, uint32_t size, QVStreamRef* outStream) {
  *outStream = nullptr;
  int err = 0;
  if (size == 0) {
    CFDataRef empty = CFDataCreate(kCFAllocatorDefault, nullptr, 0);
    if (!empty) return kQVResultNoMemory;
    *outStream = QVStreamCreateForData(empty);
    CFRelease(empty);
    if (!*outStream) return kQVResultNoMemory;
    err = QVStreamOpen(*outStream);
  } else {
    err = QVStreamCreateSubStream(stream, pos, size, outStream);
  }
  if (err == 0) {
    QVStreamSetByteOrder(*outStream, kQVStreamByteOrderBigEndian);
    QVStreamSetReadOnly(*outStream, true);
  } else if (*outStream) {
    QVStreamRelease(*outStream);
    *outStream = nullptr;
  }
  return err;
}

}  // namespace

PSDResourceBlock::~PSDResourceBlock() {
  if (fStream) QVStreamRelease(fStream);
}

int PSDResourceBlock::Begin(QVStreamRef stream, uint16_t id) {
  int err = QVStreamWriteUInt32(stream, kSignature8BIM);
  err |= QVStreamWriteUInt16(stream, id);
  err |= QVStreamWriteUInt16(stream, 0);  // empty name and its pad byte
  uint64_t pos = 0;
  err |= QVStreamGetPos(stream, &pos);
  err |= QVStreamWriteUInt32(stream, 0);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVStreamRetain(stream);
  if (fStream) QVStreamRelease(fStream);
  fStream = stream;
  fSizePos = pos;
  return 0;
}

int PSDResourceBlock::End() {
  if (!fStream) return 0;
  uint64_t end = 0;
  int err = QVStreamGetPos(fStream, &end);
  if (err == 0 && (end < fSizePos + 4 || end - fSizePos - 4 > UINT32_MAX)) err = kQVResultInconsistent;
  uint32_t size = err ? 0 : uint32_t(end - fSizePos - 4);
  if (err == 0) err = QVStreamSetPos(fStream, fSizePos);
  if (err == 0) err = QVStreamWriteUInt32(fStream, size);
  if (err == 0) err = QVStreamSetPos(fStream, end);
  if (err == 0 && (size & 1)) err = QVStreamWritePad(fStream, 1);
  QV_LOG_EVENT(err);
  QVStreamRelease(fStream);
  fStream = nullptr;
  return err;
}

int WritePSDResource(QVStreamRef stream, uint16_t id, CFDataRef data) {
  PSDResourceBlock block;
  int err = block.Begin(stream, id);
  if (err == 0 && data && CFDataGetLength(data) > 0) {
    err = QVStreamWrite(stream, CFDataGetBytePtr(data), uint64_t(CFDataGetLength(data)));
    QV_LOG_EVENT(err);
  }
  int endErr = block.End();
  return err ? err : endErr;
}

int ReadPSDResources(QVStreamRef stream, uint64_t length, const PSDResourceHandler& handler) {
  uint64_t pos = 0, streamLength = 0;
  int err = QVStreamGetPos(stream, &pos);
  if (err == 0) err = QVStreamGetLength(stream, &streamLength);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The run never reaches past the stream.
  uint64_t end = pos + (streamLength > pos ? std::min(length, streamLength - pos) : 0);
  while (end - pos >= 12) {  // signature, id, the shortest name, size
    uint32_t signature = 0, size = 0;
    uint16_t id = 0;
    uint8_t nameLength = 0;
    uint64_t got = 0;
    if (QVStreamSetPos(stream, pos) || QVStreamReadUInt32(stream, &signature) || QVStreamReadUInt16(stream, &id) ||
        QVStreamRead(stream, &nameLength, 1, &got) || got != 1)
      break;
    uint64_t header = 4 + 2 + PaddedNameLength(nameLength) + 4;
    if (header > end - pos) break;
    if (QVStreamSetPos(stream, pos + header - 4) || QVStreamReadUInt32(stream, &size)) break;
    uint64_t dataPos = pos + header;
    if (size > end - dataPos) break;  // the data runs past the run: the run ends here

    QVStreamRef block = nullptr;
    err = CreateBlockStream(stream, dataPos, size, &block);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
    err = handler(id, block, size);
    QVStreamRelease(block);
    if (err) return err;
    pos = std::min(end, dataPos + size + (size & 1));
  }
  QVStreamSetPos(stream, pos);
  return 0;
}
