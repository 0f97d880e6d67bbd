// The codec calls of the document operations and the resource blocks. The image-format entry
// points are bound weakly: a build without the format layer answers 1026 instead of failing
// to link.
#include "DocImageCodecs.h"

#include "QVDocumentTypes.h"
#include "QVLog.h"

extern "C" {
int QVImageFormatCreateImageFromData(CFDataRef data, int32_t type, QVImageRef* outImage) __attribute__((weak));
int QVImageFormatSaveImageToData(QVImageRef image, int32_t type, CFDataRef* outData) __attribute__((weak));
int QVImageFormatCreateThumbnailFromImage(QVImageRef image, int32_t width, int32_t height, QVImageRef* outImage)
    __attribute__((weak));
}

int DocCodecsDecodeImage(CFDataRef data, int32_t type, QVImageRef* outImage) {
  *outImage = nullptr;
  if (!QVImageFormatCreateImageFromData) return kQVDocErrNoReaderOrDocument;
  return QVImageFormatCreateImageFromData(data, type, outImage);
}

int DocCodecsEncodeImage(QVImageRef image, int32_t type, CFDataRef* outData) {
  *outData = nullptr;
  if (!QVImageFormatSaveImageToData) return kQVDocErrNoReaderOrDocument;
  return QVImageFormatSaveImageToData(image, type, outData);
}

int DocCodecsCreateThumbnail(QVImageRef image, int32_t width, int32_t height, QVImageRef* outImage) {
  *outImage = nullptr;
  if (!QVImageFormatCreateThumbnailFromImage) return kQVDocErrNoReaderOrDocument;
  return QVImageFormatCreateThumbnailFromImage(image, width, height, outImage);
}
