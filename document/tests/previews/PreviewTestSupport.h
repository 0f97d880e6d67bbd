// Helpers of the raw preview tests: a builder of small TIFF-structured files (directories,
// sub-directories, data blocks), JPEG bytes of a given size, and a test extractor.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormatLumora.h"
#include "CTiffBasedRawPreviewExtractor.h"
#include "DocTestFiles.h"
#include "MetaData.h"
#include "QVImage.h"
#include "QVImageFormat.h"

namespace previewtest {

// Lays out a TIFF file: the directories in the order they were added (the chained ones linked
// in that order), each followed by its values, then the data blocks.
class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian = false) : fBig(bigEndian) {}

  int AddDir(bool chained = true) {
    fDirs.push_back(Dir{chained, {}});
    return int(fDirs.size()) - 1;
  }
  int AddBlob(std::vector<uint8_t> bytes) {
    fBlobs.push_back(std::move(bytes));
    return int(fBlobs.size()) - 1;
  }
  void Short(int dir, uint16_t tag, std::vector<uint32_t> values) { Ints(dir, tag, 3, values, 2); }
  void Long(int dir, uint16_t tag, std::vector<uint32_t> values) { Ints(dir, tag, 4, values, 4); }
  void Ascii(int dir, uint16_t tag, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    Raw(dir, tag, 2, uint32_t(bytes.size()), bytes);
  }
  void Rational(int dir, uint16_t tag, std::vector<std::pair<int32_t, int32_t>> values, bool isSigned = false) {
    std::vector<uint8_t> bytes;
    for (auto [n, d] : values) {
      Put(&bytes, uint32_t(n), 4);
      Put(&bytes, uint32_t(d), 4);
    }
    Raw(dir, tag, isSigned ? 10 : 5, uint32_t(values.size()), bytes);
  }
  void Bytes(int dir, uint16_t tag, uint16_t type, std::vector<uint8_t> bytes) {
    // The count is taken before the move: the order in which arguments are evaluated is the
    // compiler's choice (GCC moves first).
    const auto count = uint32_t(bytes.size());
    Raw(dir, tag, type, count, std::move(bytes));
  }
  // LONG offsets of other directories (SubIFDs, EXIF, GPS).
  void DirPointer(int dir, uint16_t tag, std::vector<int> targets) {
    Entry e{tag, 4, uint32_t(targets.size()), {}, targets, -1, 0};
    fDirs[size_t(dir)].entries.push_back(e);
  }
  // A LONG holding the offset of a data block (plus a delta, to point elsewhere on purpose).
  void BlobPointer(int dir, uint16_t tag, int blob, int64_t delta = 0) {
    Entry e{tag, 4, 1, {}, {}, blob, delta};
    fDirs[size_t(dir)].entries.push_back(e);
  }
  // A block entry of the given type whose value field points at a data block.
  void BlobEntry(int dir, uint16_t tag, uint16_t type, int blob, uint32_t count) {
    Entry e{tag, type, count, {}, {}, blob, 0};
    e.blobIsValue = true;
    fDirs[size_t(dir)].entries.push_back(e);
  }

  std::vector<uint8_t> Build() {
    // Offsets first: sizes do not depend on the pointer values.
    uint64_t at = 8;
    fDirOffsets.assign(fDirs.size(), 0);
    for (size_t i = 0; i < fDirs.size(); ++i) {
      Dir& d = fDirs[i];
      std::sort(d.entries.begin(), d.entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
      at += at & 1;
      fDirOffsets[i] = at;
      at += 2 + 12 * d.entries.size() + 4;
      for (const Entry& e : d.entries) {
        size_t size = e.targets.size() > 1 ? e.targets.size() * 4 : e.bytes.size();
        if (size > 4) at += size + (size & 1);
      }
    }
    fBlobOffsets.assign(fBlobs.size(), 0);
    for (size_t i = 0; i < fBlobs.size(); ++i) {
      at += at & 1;
      fBlobOffsets[i] = at;
      at += fBlobs[i].size();
    }
    std::vector<uint8_t> out;
    out.reserve(at);
    out.push_back(fBig ? 'M' : 'I');
    out.push_back(fBig ? 'M' : 'I');
    Put(&out, 42, 2);
    int firstChained = -1;
    for (size_t i = 0; i < fDirs.size(); ++i)
      if (fDirs[i].chained) {
        firstChained = int(i);
        break;
      }
    Put(&out, firstChained < 0 ? 0 : uint32_t(fDirOffsets[size_t(firstChained)]), 4);
    for (size_t i = 0; i < fDirs.size(); ++i) {
      const Dir& d = fDirs[i];
      out.resize(fDirOffsets[i], 0);
      uint64_t external = fDirOffsets[i] + 2 + 12 * d.entries.size() + 4;
      std::vector<uint8_t> tail;
      Put(&out, uint32_t(d.entries.size()), 2);
      for (const Entry& e : d.entries) {
        Put(&out, e.tag, 2);
        Put(&out, e.type, 2);
        Put(&out, e.count, 4);
        std::vector<uint8_t> value = e.bytes;
        if (!e.targets.empty()) {
          value.clear();
          for (int t : e.targets) Put(&value, uint32_t(fDirOffsets[size_t(t)]), 4);
        }
        if (e.blob >= 0) {
          value.clear();
          Put(&value, uint32_t(int64_t(fBlobOffsets[size_t(e.blob)]) + e.delta), 4);
          if (e.blobIsValue) {
            out.insert(out.end(), value.begin(), value.end());
            continue;
          }
        }
        if (value.size() <= 4) {
          value.resize(4, 0);
          out.insert(out.end(), value.begin(), value.end());
        } else {
          Put(&out, uint32_t(external + tail.size()), 4);
          tail.insert(tail.end(), value.begin(), value.end());
          if (value.size() & 1) tail.push_back(0);
        }
      }
      uint32_t next = 0;
      if (d.chained)
        for (size_t j = i + 1; j < fDirs.size(); ++j)
          if (fDirs[j].chained) {
            next = uint32_t(fDirOffsets[j]);
            break;
          }
      Put(&out, next, 4);
      out.insert(out.end(), tail.begin(), tail.end());
    }
    for (size_t i = 0; i < fBlobs.size(); ++i) {
      out.resize(fBlobOffsets[i], 0);
      out.insert(out.end(), fBlobs[i].begin(), fBlobs[i].end());
    }
    return out;
  }
  uint64_t BlobOffset(int blob) const { return fBlobOffsets[size_t(blob)]; }
  uint64_t DirOffset(int dir) const { return fDirOffsets[size_t(dir)]; }

 private:
  struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> bytes;
    std::vector<int> targets;
    int blob;
    int64_t delta;
    bool blobIsValue = false;
  };
  struct Dir {
    bool chained;
    std::vector<Entry> entries;
  };
  void Put(std::vector<uint8_t>* out, uint32_t v, int size) const {
    for (int i = 0; i < size; ++i) {
      const int shift = fBig ? 8 * (size - 1 - i) : 8 * i;
      out->push_back(uint8_t(v >> shift));
    }
  }
  void Ints(int dir, uint16_t tag, uint16_t type, const std::vector<uint32_t>& values, int size) {
    std::vector<uint8_t> bytes;
    for (uint32_t v : values) Put(&bytes, v, size);
    Raw(dir, tag, type, uint32_t(values.size()), bytes);
  }
  void Raw(int dir, uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> bytes) {
    fDirs[size_t(dir)].entries.push_back(Entry{tag, type, count, std::move(bytes), {}, -1, 0});
  }

  bool fBig;
  std::vector<Dir> fDirs;
  std::vector<std::vector<uint8_t>> fBlobs;
  std::vector<uint64_t> fDirOffsets, fBlobOffsets;
};

// The bytes of an RGB JPEG of the size (a flat grey picture).
inline std::vector<uint8_t> JpegBytes(int32_t width, int32_t height) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(_QVRect{0, 0, width, height}, 8, 3, 2, 0, 1, &image);
  std::vector<uint8_t> row(size_t(width) * 3, 0x80);
  for (int32_t y = 0; y < height; ++y) QVImageWrite(image, _QVRect{0, y, width, 1}, 0, 2, row.data(), 0);
  CFDataRef data = nullptr;
  QVImageFormatSaveImageToData(image, kQVImageFormatJPEG, &data);
  QVImageRelease(image);
  std::vector<uint8_t> out;
  if (data) {
    out.assign(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
    CFRelease(data);
  }
  return out;
}

// The raw engine's description files, which the camera-data step of every extraction reads.
inline void SetEngineFiles() {
  static bool done = false;
  if (done) return;
  const std::string data = LUMORA_DATA_DIR;
  DocFileURL list(data + "/cameras.txt"), sizes(data + "/camerasizes.txt"), iso(data + "/isoranges.txt");
  done = CImageFormatLumora::SetConfigFiles(list.ref, sizes.ref, iso.ref) == 0;
}

// The preview extraction of a file written with these bytes under this name, with the raw
// engine's camera lists set.
struct Extracted {
  Extracted(const std::string& name, const std::vector<uint8_t>& bytes, int32_t kinds, _QVSize size = {0, 0}) {
    SetEngineFiles();
    DocFileURL url(folder.Write(name, bytes));
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = kinds;
    options->fRequestedPreviewSize = size;
    CImageDoc* out = nullptr;
    result = extractPreviews(url.ref, options.get(), nullptr, nullptr, &out);
    doc = QVRef<CImageDoc>(out);
  }
  MetaData* Meta() const { return doc->GetMetaData(); }
  std::string Text(CFStringRef (MetaData::*get)() const) const {
    CFStringRef s = (Meta()->*get)();
    char buffer[256] = {};
    if (s) {
      CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8);
      CFRelease(s);
    }
    return buffer;
  }
  DocTempFolder folder;
  int result = -99;
  QVRef<CImageDoc> doc;
};

// An extractor whose extraction is given by the test; it reaches the base's members.
class TestExtractor : public CTiffBasedRawPreviewExtractor {
 public:
  int extract(CImageDoc** outDoc) override {
    *outDoc = nullptr;
    ++runs;
    return 0;
  }
  int runs = 0;
};

}  // namespace previewtest
