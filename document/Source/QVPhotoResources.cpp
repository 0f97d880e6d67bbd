// Reading and writing the layered photo document's own image resources.
#include "QVPhotoResources.h"

#include "ImageResources.h"
#include "PSDDoc.h"
#include "PSDSupport.h"

namespace {
// Reads and writes the values of the document's own image resources: a 16-bit flag, a 32-bit
// orientation and a versioned rectangle. Each reader compares the block's size with its value's
// before it touches the stream, and passes stream errors through Short. Each writer gives
// WriteResource a body that writes just the value, framed by the resource block.
constexpr uint16_t kOrigRectVersion = 1;

// Cancellation passes through unchanged; other read errors count as a malformed resource.
int Short(int err) { return err == 0 || err == kQVResultCancelled ? err : kQVResultInconsistent; }

// End is called even after a failure, and an error from Begin or the body takes precedence over
// its own.
template <class F>
int WriteResource(QVStreamRef stream, uint16_t id, F&& body) {
  PSDResourceBlock block;
  int err = block.Begin(stream, id);
  if (err == 0) err = body();
  int endErr = block.End();
  return err ? err : endErr;
}
}  // namespace

int QVPhotoReadResourceFlag(QVStreamRef data, uint32_t size, uint16_t* outValue) {
  if (size < 2) return kQVResultInconsistent;
  return Short(QVStreamReadUInt16(data, outValue));
}

int QVPhotoReadResourceOrientation(QVStreamRef data, uint32_t size, uint32_t* outOrientation) {
  if (size < 4) return kQVResultInconsistent;
  return Short(QVStreamReadUInt32(data, outOrientation));
}

int QVPhotoReadResourceOrigRect(QVStreamRef data, uint32_t size, _QVRect* outRect) {
  // 18 bytes are the 2 of the version and four 32-bit rectangle values.
  if (size < 18) return kQVResultInconsistent;
  uint16_t version = 0;
  int err = QVStreamReadUInt16(data, &version);
  if (err == 0) err = ReadQVRect(data, outRect);
  return Short(err);
}

int QVPhotoWriteResourceFlag(QVStreamRef stream, uint16_t id, uint16_t value) {
  return WriteResource(stream, id, [&] { return QVStreamWriteUInt16(stream, value); });
}

int QVPhotoWriteResourceOrientation(QVStreamRef stream, uint32_t orientation) {
  return WriteResource(stream, kRsrcIDQVCameraOrientation, [&] { return QVStreamWriteUInt32(stream, orientation); });
}

int QVPhotoWriteResourceOrigRect(QVStreamRef stream, _QVRect rect) {
  return WriteResource(stream, kRsrcIDZarvoOrigRect100, [&] {
    int err = QVStreamWriteUInt16(stream, kOrigRectVersion);
    if (err == 0) err = WriteQVRect(stream, rect);
    return err;
  });
}
