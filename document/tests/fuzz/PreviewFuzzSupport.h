// The preview extractors under libFuzzer: one extractor over a memory stream of the input
// (after one options byte that picks the wanted kinds and the requested size).
#pragma once

#include <cstdint>

#include "CImageDoc.h"
#include "CImagePreviewExtractor.h"
#include "QVImageLimits.h"

// Takes over the caller's reference to the extractor: the holder made first drops it on every
// return, including the one for empty input.
inline int FuzzPreviewExtractor(CImagePreviewExtractor* extractor, const uint8_t* data, size_t size) {
  QVRef<CImagePreviewExtractor> held(extractor);
  if (size < 1) return 0;
  // A static initialiser runs once per process, so the pixel limit is set before the first
  // extraction and not again for each input.
  static const bool limited = (QVImageSetPixelLimit(int64_t{4096} * 4096), true);
  (void)limited;
  const uint8_t mode = data[0];
  static const int32_t kKinds[8] = {kQVPreviewAny,
                                    kQVPreviewThumbnail,
                                    kQVPreviewRequestedSize,
                                    kQVPreviewFullSize,
                                    kQVPreviewMetaData,
                                    kQVPreviewMetaDataOnly,
                                    kQVPreviewThumbnail | kQVPreviewRequestedSize,
                                    kQVPreviewAny | kQVPreviewFullSize};
  QVRef<CImageFormatOptions> options(new CImageFormatOptions());
  options->fPreviewTypes = kKinds[mode & 7] | kQVPreviewFromExtraction | kQVPreviewNoSidecar;
  // Bits 4 to 6 double a 64 by 48 base: mode 0x28 has bit 3 set and a shift of 2, giving 256 by
  // 192; the largest shift, 7, gives 8192 by 6144.
  if (mode & 8) options->fRequestedPreviewSize = {64 << ((mode >> 4) & 7), 48 << ((mode >> 4) & 7)};
  if (mode & 0x80) options->fOrientation = 6;
  // A one-byte input leaves zero bytes here, so the extractor also meets an empty file.
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, static_cast<CFIndex>(size - 1));
  QVStreamRef stream = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  if (QVStreamOpen(stream) == 0) {
    extractor->setStream(stream);
    extractor->setOptions(options.get());
    CImageDoc* doc = nullptr;
    extractor->extract(&doc);
    if (doc) doc->Release();
    QVStreamClose(stream);
  }
  // Runs whether or not the open succeeded, while the close above pairs only with a successful
  // open.
  QVStreamRelease(stream);
  return 0;
}
