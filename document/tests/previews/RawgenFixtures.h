// The raw files tests/fixtures/rawgen.py writes (with their known previews and maker-note values),
// generated once per test process, and an extractor run directly over bytes in memory.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CImagePreviewExtractor.h"
#include "DocTestFiles.h"
#include "PreviewTestSupport.h"

namespace rawgenfixtures {

// The folder holding the generated files: written by the build, else once per process (empty
// when the generator could not run).
inline const std::string& Folder() {
#ifdef RAW_PREVIEW_FIXTURE_DIR
  static const std::string written = RAW_PREVIEW_FIXTURE_DIR;
#else
  static DocTempFolder folder;
  static const std::string written = [] {
    const std::string command = "/usr/bin/python3 " ZELK_SOURCE_DIR "/tests/fixtures/rawgen.py " + folder.path;
    return std::system(command.c_str()) == 0 ? folder.path : std::string();
  }();
#endif
  return written;
}

inline std::vector<uint8_t> Bytes(const std::string& name) { return DocFileBytes(Folder() + "/" + name); }

// Replaces the first occurrence of `from` in the bytes by `to` (same length); false when absent.
inline bool Patch(std::vector<uint8_t>* bytes, const std::vector<uint8_t>& from, const std::vector<uint8_t>& to) {
  for (size_t i = 0; i + from.size() <= bytes->size(); ++i) {
    if (std::equal(from.begin(), from.end(), bytes->begin() + long(i))) {
      std::copy(to.begin(), to.end(), bytes->begin() + long(i));
      return true;
    }
  }
  return false;
}

// An extractor (adopted) run over the bytes with these wanted kinds; the document (or none).
struct DirectRun {
  DirectRun(CImagePreviewExtractor* adopted, const std::vector<uint8_t>& bytes, int32_t kinds,
            int32_t skipThumbnail = 0) {
    QVRef<CImagePreviewExtractor> extractor(adopted);
    previewtest::SetEngineFiles();
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = kinds | kQVPreviewFromExtraction | kQVPreviewNoSidecar;
    options->fSkipThumbnail = skipThumbnail;
    // The stream reads the caller's bytes in place (they outlive the run).
    CFDataRef data = CFDataCreateWithBytesNoCopy(nullptr, bytes.data(), CFIndex(bytes.size()), kCFAllocatorNull);
    QVStreamRef stream = QVStreamCreateForData(data);
    CFRelease(data);
    QVStreamOpen(stream);
    extractor->setStream(stream);
    extractor->setOptions(options.get());
    CImageDoc* out = nullptr;
    result = extractor->extract(&out);
    doc = QVRef<CImageDoc>(out);
    QVStreamClose(stream);
    QVStreamRelease(stream);
  }
  MetaData* Meta() const { return doc->GetMetaData(); }
  int result = -99;
  QVRef<CImageDoc> doc;
};

// UTF-8 of a metadata text getter's answer ("" for none).
inline std::string MetaText(MetaData* meta, CFStringRef (MetaData::*get)() const) {
  CFStringRef s = (meta->*get)();
  char buffer[256] = {};
  if (s) {
    CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
    CFRelease(s);
  }
  return buffer;
}

inline _QVSize SlotSize(QVImageRef image) {
  return image ? _QVSize{QVImageGetWidth(image), QVImageGetHeight(image)} : _QVSize{0, 0};
}

}  // namespace rawgenfixtures
