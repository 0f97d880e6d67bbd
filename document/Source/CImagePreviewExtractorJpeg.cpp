// Reading an embedded JPEG of a raw file: the size checked against the file, the bytes read
// into one buffer and decoded from memory by the JPEG reader.
#include <memory>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormatJPEG.h"
#include "CImagePreviewExtractor.h"
#include "MetaData.h"
#include "QVLog.h"

namespace {
// A JPEG starts with its SOI marker; some cameras store the marker's bytes swapped.
bool StartsWithSoi(const uint8_t bytes[2]) {
  return (bytes[0] == 0xFF && bytes[1] == 0xD8) || (bytes[0] == 0xD8 && bytes[1] == 0xFF);
}

// The first layer's image, else the thumbnail (a new reference), or null.
QVImageRef PreviewImageOf(CImageDoc* doc) {
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  QVImageRef image = layer && layer->GetImage() ? layer->GetImage() : doc->GetThumbnail();
  return image ? QVImageRetain(image) : nullptr;
}
}  // namespace

bool CImagePreviewExtractor::isJpegBlock(QVStreamRef stream, uint64_t offset, uint64_t size) {
  uint64_t length = 0, was = 0;
  if (!stream || QVStreamGetLength(stream, &length) != 0 || QVStreamGetPos(stream, &was) != 0) return false;
  if (size < 4 || size > kPreviewJpegMaxBytes || offset > length || size > length - offset) return false;
  uint8_t soi[2] = {0, 0};
  uint64_t got = 0;
  const bool read = QVStreamSetPos(stream, offset) == 0 && QVStreamRead(stream, soi, 2, &got) == 0 && got == 2;
  const bool restored = QVStreamSetPos(stream, was) == 0;
  return read && restored && StartsWithSoi(soi);
}

int CImagePreviewExtractor::extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size,
                                                CImageFormatOptions* options, QVProgressRef progress,
                                                CImageDoc** outDoc) {
  *outDoc = nullptr;
  if (!stream) {
    QV_LOG_EVENT(1);
    return 1;
  }
  if (isLocating()) return 0;
  // The size comes from the file: it must fit the stream and stay within the read limit.
  uint64_t length = 0;
  int err = QVStreamGetLength(stream, &length);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (size < 4 || size > kPreviewJpegMaxBytes || offset > length || size > length - offset) {
    logLine(1, "no JPEG read at %llu: %llu bytes do not fit the file.\n", (unsigned long long)offset,
            (unsigned long long)size);
    return 0;
  }
  uint8_t soi[2] = {0, 0};
  uint64_t got = 0;
  err = QVStreamSetPos(stream, offset);
  if (!err) err = QVStreamRead(stream, soi, 2, &got);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (got != 2 || !StartsWithSoi(soi)) return 0;

  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) return 0;
  err = QVStreamSetPos(stream, offset);
  if (!err) err = QVStreamRead(stream, buffer.get(), size, &got);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (got != size) return 0;  // never decode bytes that were not read

  QVRef<CImageFormatOptions> held =
      options ? QVRef<CImageFormatOptions>::Retain(options) : QVRef<CImageFormatOptions>(new CImageFormatOptions);
  held->fAddTransparency = 1;
  CFDataRef data = CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, buffer.get(), CFIndex(size), kCFAllocatorNull);
  QVStreamRef memory = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!memory) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  QVStreamSetByteOrder(memory, QVStreamGetByteOrder(stream));
  QVRef<CImageFormatJPEG> reader(new CImageFormatJPEG);
  reader->SetOptions(held.get());
  reader->SetProgress(progress);
  CImageDoc* doc = nullptr;
  err = reader->Open(memory);
  if (!err) err = reader->CreateDoc(&doc);
  reader->Close();
  QVStreamRelease(memory);
  if (err) {
    if (err != kQVResultCancelled) {
      QV_LOG_EVENT(err);
      logLine(1, "the JPEG at %llu (%llu bytes) cannot be read (%d).\n", (unsigned long long)offset,
              (unsigned long long)size, err);
    }
    if (doc) doc->Release();
    return err;
  }
  *outDoc = doc;
  return 0;
}

int CImagePreviewExtractor::extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size,
                                                CImageFormatOptions* options, CImageDoc** outDoc) {
  return extractJpegAtOffset(stream, offset, size, options, fProgress, outDoc);
}

int CImagePreviewExtractor::extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size,
                                                CImageFormatOptions* options, QVImageRef* outImage) {
  *outImage = nullptr;
  CImageDoc* doc = nullptr;
  int err = extractJpegAtOffset(stream, offset, size, options, fProgress, &doc);
  QVRef<CImageDoc> held(doc);
  if (err) return err;
  if (doc) *outImage = PreviewImageOf(doc);
  return 0;
}

int CImagePreviewExtractor::extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size,
                                                QVImageRef* outImage, QVColorProfileRef* outProfile,
                                                MetaData** outMetaData) {
  *outImage = nullptr;
  if (outProfile) *outProfile = nullptr;
  if (outMetaData) *outMetaData = nullptr;
  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fDataSourceType = 1;
  options->fAddTransparency = fOptions ? fOptions->fAddTransparency : 0;
  _QVSize wanted;
  const int32_t kinds = fOptions ? fOptions->fPreviewTypes : 0;
  if (getCustomSize() && getRequestedSize(&wanted)) {
    options->fPreviewTypes = kQVPreviewRequestedSize;
    options->fRequestedPreviewSize = wanted;
  } else if (getThumbnail() && !getFullSize() && !getCustomSize() && !(kinds & kQVPreviewAny)) {
    options->fPreviewTypes = kQVPreviewThumbnail;
  }
  CImageDoc* doc = nullptr;
  int err = extractJpegAtOffset(stream, offset, size, options.get(), fProgress, &doc);
  QVRef<CImageDoc> held(doc);
  if (err) return err;
  if (!doc) return 0;
  *outImage = PreviewImageOf(doc);
  if (outMetaData && doc->GetMetaData()) {
    doc->GetMetaData()->AddRef();
    *outMetaData = doc->GetMetaData();
  }
  if (outProfile && QVColorProfileValid(doc->GetColorProfile())) {
    QVColorProfileRetain(doc->GetColorProfile());
    *outProfile = doc->GetColorProfile();
  }
  return 0;
}

int CImagePreviewExtractor::extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size,
                                                QVImageRef* outImage, QVColorProfileRef* outProfile) {
  return extractJpegAtOffset(stream, offset, size, outImage, outProfile, nullptr);
}
