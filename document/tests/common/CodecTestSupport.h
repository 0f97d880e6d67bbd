// Helpers of the codec tests: documents read from files or memory and written to files by one
// reader or writer class, layer samples as bytes, documents made from samples, shell commands.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "CImageFormatOptions.h"
#include "CImageLayer.h"
#include "DocTestFiles.h"
#include "QVImage.h"
#include "QVStream.h"

namespace codectest {

using Bytes = std::vector<uint8_t>;

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// Reads a file with a new object of the format class; the document (when one was made) is
// handed out also on failure, for the caller to release.
template <class Format>
int ReadFile(const std::string& path, QVRef<CImageDoc>* outDoc, CImageFormatOptions* options = nullptr) {
  QVRef<Format> reader(new Format());
  if (options) reader->SetOptions(options);
  DocFileURL url(path);
  int result = reader->Open(url.ref, CFSTR("r"));
  CImageDoc* doc = nullptr;
  if (result == 0) result = reader->CreateDoc(&doc);
  reader->Close();
  *outDoc = QVRef<CImageDoc>(doc);
  return result;
}

template <class Format>
int ReadMemory(const Bytes& bytes, QVRef<CImageDoc>* outDoc, CImageFormatOptions* options = nullptr) {
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  QVRef<Format> reader(new Format());
  if (options) reader->SetOptions(options);
  int result = reader->Open(stream);
  CImageDoc* doc = nullptr;
  if (result == 0) result = reader->CreateDoc(&doc);
  reader->Close();
  QVStreamRelease(stream);
  *outDoc = QVRef<CImageDoc>(doc);
  return result;
}

template <class Format>
int WriteFile(CImageDoc* doc, const std::string& path, CImageFormatOptions* options = nullptr) {
  QVRef<Format> writer(new Format());
  if (options) writer->SetOptions(options);
  DocFileURL url(path);
  writer->SetFilePath(url.ref);
  int result = writer->Open(url.ref, CFSTR("w"));
  if (result == 0) result = writer->SaveDoc(doc);
  int closed = writer->Close();
  return result != 0 ? result : closed;
}

// Every plane of the first layer's image, interleaved, as the image holds them (16-bit
// samples in the machine's order).
inline Bytes LayerSamples(CImageDoc* doc, uint32_t flags = 0) {
  CImageLayer* layer = doc ? doc->GetLayerAtIndex(0) : nullptr;
  QVImageRef image = layer ? layer->GetImage() : nullptr;
  if (!image) return {};
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t bytes = (flags & kQVImageIORead8Bit) ? 1 : QVImageGetDepth(image) / 8;
  const size_t rowBytes = size_t(bounds.width) * QVImageGetNumPlanes(image) * bytes;
  Bytes samples(rowBytes * bounds.height);
  if (QVImageRead2(image, bounds, 0, -1, samples.data(), int64_t(rowBytes), flags) != 0) return {};
  return samples;
}

// A document of one layer holding interleaved samples (the last plane is transparency when
// `transparent`).
inline QVRef<CImageDoc> MakeDoc(int32_t colorSpace, int32_t depth, int32_t planes, bool transparent, int width,
                                int height, const Bytes& samples) {
  QVRef<CImageDoc> doc(new CImageDoc());
  const _QVRect rect{0, 0, width, height};
  doc->SetImageBounds(rect);
  doc->fFilterRect = rect;
  doc->SetImageMode(colorSpace, depth);
  doc->fPlanes = planes;
  CImageLayer* layer = doc->AddLayer(CFSTR("Layer"), rect, true, transparent ? 1 : 0, 0, 0);
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(rect, depth, planes, colorSpace, transparent ? 1 : 0, 1, &image);
  QVImageWrite(image, rect, 0, -1, samples.data(), int64_t(width) * planes * (depth / 8));
  layer->SetImage(image);
  QVImageRelease(image);
  return doc;
}

// Samples that differ from pixel to pixel and plane to plane.
inline Bytes Pattern(size_t count, uint32_t seed = 1) {
  Bytes bytes(count);
  uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = uint8_t(state >> 16);
  }
  return bytes;
}

}  // namespace codectest
