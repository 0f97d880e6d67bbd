// TIFF files whose strips cannot hold the pixels their directory claims, or whose stored
// values libtiff reads otherwise: refused at once, before any pixel is allocated.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "CImageFormatTiff.h"
#include "CodecTestSupport.h"

using codectest::Bytes;

namespace {

struct TiffEntry {
  uint16_t tag, type;
  uint32_t count, value;
};

void PutLE(Bytes& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A little-endian file: the strip data right after the header, then one directory. A strip
// offset of 0 in the entries stands for the data's own offset (8).
Bytes MakeTiff(uint32_t width, uint32_t height, uint16_t compression, uint16_t photometric, uint32_t stripOffset,
               uint32_t stripCount, const Bytes& data) {
  const std::vector<TiffEntry> entries = {
      {256, 4, 1, width},       {257, 4, 1, height},      {258, 3, 1, 8},
      {259, 3, 1, compression}, {262, 3, 1, photometric}, {273, 4, 1, stripOffset ? stripOffset : 8},
      {277, 3, 1, 1},           {278, 4, 1, height},      {279, 4, 1, stripCount},
  };
  Bytes out = {'I', 'I', 42, 0};
  PutLE(out, 8 + data.size(), 4);
  out.insert(out.end(), data.begin(), data.end());
  PutLE(out, entries.size(), 2);
  for (const TiffEntry& e : entries) {
    PutLE(out, e.tag, 2);
    PutLE(out, e.type, 2);
    PutLE(out, e.count, 4);
    PutLE(out, e.value, e.type == 3 ? 2 : 4);
    if (e.type == 3) PutLE(out, 0, 2);
  }
  PutLE(out, 0, 4);
  return out;
}

TEST(TiffDamage, StripsThatCannotHoldThePixelsAndPalettesWithoutAMapAreRefused) {
  constexpr uint16_t kNone = 1, kLZW = 5, kDeflate = 8, kGray = 1, kPalette = 3;
  const Bytes rows(64 * 64, 0x80), some(4096, 0x80);
  struct Case {
    const char* what;
    Bytes file;
    int result;
  } cases[] = {
      {"a whole 64 x 64 strip", MakeTiff(64, 64, kNone, kGray, 0, 64 * 64, rows), 0},
      {"10^9 x 1 over 4 KB", MakeTiff(1000000000, 1, kNone, kGray, 0, 4096, some), kQVDocErrShortData},
      {"an LZW strip of no bytes", MakeTiff(2048, 2048, kLZW, kGray, 0, 0, some), kQVDocErrShortData},
      {"a deflate strip of no bytes", MakeTiff(2048, 2048, kDeflate, kGray, 0, 0, some), kQVDocErrShortData},
      {"4 KB of LZW for 16 million pixels", MakeTiff(4096, 4096, kLZW, kGray, 0, 1000, some), kQVDocErrShortData},
      {"a strip past the end of the file", MakeTiff(64, 64, kNone, kGray, 1 << 20, 64 * 64, rows), kQVDocErrShortData},
      {"a palette without its colour map", MakeTiff(64, 64, kNone, kPalette, 0, 64 * 64, rows),
       kQVDocErrTiffPhotometric},
  };
  DocTempFolder folder;
  for (const Case& c : cases) {
    // Both ways in: a file libtiff opens itself, and a stream under the client procedures.
    const std::string path = folder.path + "/damaged.tif";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
    for (bool stream : {false, true}) {
      const auto started = std::chrono::steady_clock::now();
      QVRef<CImageDoc> doc;
      const int result = stream ? codectest::ReadMemory<CImageFormatTiff>(c.file, &doc)
                                : codectest::ReadFile<CImageFormatTiff>(path, &doc);
      EXPECT_EQ(result, c.result) << c.what << (stream ? " (stream)" : " (file)");
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.what;
      if (c.result != 0 && doc) { EXPECT_EQ(doc->GetLayerAtIndex(0), nullptr) << c.what << ": no pixels allocated"; }
    }
  }
}

}  // namespace
