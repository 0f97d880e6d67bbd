// The body of the makers' extractor fuzz targets: the input as a memory-backed raw file handed
// to one extractor, first for metadata and a thumbnail, then for every preview.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CImageDoc.h"
#include "CImageFormatOptions.h"
#include "CImagePreviewExtractor.h"
#include "QVImageFormatOptions.h"
#include "QVStream.h"

template <typename Extractor>
int FuzzMakerExtractor(const uint8_t* data, size_t size) {
  CFDataRef bytes = CFDataCreate(kCFAllocatorDefault, data, CFIndex(size));
  QVStreamRef s = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  QVStreamOpen(s);
  QVStreamSetReadOnly(s, true);
  for (int32_t kinds : {kQVPreviewThumbnail | kQVPreviewNoSidecar, kQVPreviewAny | kQVPreviewNoSidecar}) {
    QVRef<Extractor> extractor(new Extractor());
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = kinds;
    extractor->setStream(s);
    extractor->setOptions(options.get());
    CImageDoc* doc = nullptr;
    extractor->extract(&doc);
    if (doc) doc->Release();
  }
  QVStreamRelease(s);
  return 0;
}
