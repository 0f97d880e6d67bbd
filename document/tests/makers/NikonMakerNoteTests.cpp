// The Nikon maker note: the cipher against a block deciphered by another reader, the serial
// keys, every lens-data version's places, the lens table lookup, and the maker note's fields.
#include <gtest/gtest.h>

#include <cstring>

#include "NikonMakerNote.h"
#include "PreviewTestSupport.h"
#include "QVColorProfile.h"
#include "TiffFixture.h"

namespace {

// Lens data of `version` and `size` bytes with the bytes given at their offsets, enciphered
// as the camera would (the cipher is its own inverse).
std::vector<uint8_t> NikonLensData(const char* version, size_t size, std::vector<std::pair<size_t, uint8_t>> bytes,
                                   uint32_t count, uint8_t key, bool encipher = true) {
  std::vector<uint8_t> d(size, 0);
  std::memcpy(d.data(), version, 4);
  for (auto [at, v] : bytes) d[at] = v;
  if (encipher) nikon::decryptNikon(d.data(), d.size(), count, key);
  return d;
}

// The six lens bytes and ID of the AF-P DX 18-55 at `at`.
std::vector<std::pair<size_t, uint8_t>> Lens161At(size_t at) {
  return {{at, 161}, {at + 1, 0x40}, {at + 2, 0x2D}, {at + 3, 0x53}, {at + 4, 0x2C}, {at + 5, 0x3C}, {at + 6, 0xCB}};
}

}  // namespace

TEST(NikonMakerNote, CipherMatchesAnotherReader) {
  // Bytes 0..19 deciphered with serial key 123 and shutter count 0x01020304 by another reader.
  const uint8_t expected[] = {0x00, 0x01, 0x02, 0x03, 0x35, 0xC5, 0x38, 0xAC, 0x0F, 0x5B,
                              0x86, 0xBE, 0xC1, 0xD9, 0xC4, 0xA0, 0x93, 0x57, 0xEA, 0x8A};
  uint8_t bytes[20];
  for (int i = 0; i < 20; ++i) bytes[i] = uint8_t(i);
  ASSERT_TRUE(nikon::decryptNikon(bytes, sizeof bytes, 0x01020304, 123));
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
  uint8_t four[4] = {1, 2, 3, 4};
  EXPECT_FALSE(nikon::decryptNikon(four, 4, 1, 1));
  EXPECT_EQ(four[3], 4);

  struct Key {
    const char* model;
    const char* serial;
    uint8_t key;
  } keys[] = {{"NIKON D50", "123", 0x22},     {"NIKON D200", "", 0x60},
              {"NIKON D3", "", 0x60},         {"NIKON D3", "3001234", 0x92},
              {"NIKON D3", "No= 3001", 0x60}, {"NIKON D3", "99999999999999999999", 0xFF}};
  for (const Key& k : keys) EXPECT_EQ(nikon::serialKeyFor(k.model, k.serial), k.key) << k.model << " " << k.serial;
}

TEST(NikonMakerNote, LensDataVersions) {
  struct Offset {
    const char* version;
    bool newForm;
    uint32_t offset;
  } offsets[] = {{"0800", false, 13}, {"0201", false, 11}, {"0202", false, 11},
                 {"0203", false, 11}, {"0101", false, 11}, {"0204", false, 12},
                 {"0100", false, 0},  {"0800", true, 48},  {"0204", true, 0}};
  for (const Offset& o : offsets) EXPECT_EQ(nikon::getLensDataOffset(o.version, o.newForm), o.offset) << o.version;

  const uint32_t count = 4711;
  const std::string serial = "3001234";
  const uint8_t key = nikon::serialKeyFor("NIKON D5300", serial);
  struct Case {
    const char* version;
    std::vector<uint8_t> data;
    float focus;
    uint16_t lensID;
    uint32_t newForm;
    const char* lens;  // with lens type 0x86 for F-mount rows, 0 for the new form
  } cases[] = {
      {"0201",
       NikonLensData(
           "0201", 20,
           [] {
             auto b = Lens161At(11);
             b.push_back({9, 80});
             return b;
           }(),
           count, key),
       1.0f, 161, 0, "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G"},
      {"0204",
       NikonLensData(
           "0204", 20,
           [] {
             auto b = Lens161At(12);
             b.push_back({9, 1});
             b.push_back({10, 40});
             return b;
           }(),
           count, key),
       0.1f, 161, 0, "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G"},
      {"0101", NikonLensData("0101", 20, Lens161At(11), count, key, false), 0.0f, 161, 0,
       "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G"},
      {"0800 64 bytes",
       NikonLensData(
           "0800", 64,
           [] {
             auto b = Lens161At(13);
             b.push_back({50, 7});
             return b;
           }(),
           count, key),
       0.01f, 161, 0, "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G"},
      {"0800 new form",
       NikonLensData("0800", 96, {{48, 0}, {49, 4}, {56, 0xC0}, {60, 0x23}, {54, 0xC0}, {79, 120}}, count, key), 10.0f,
       4, 1, "NIKKOR Z 35mm f/1.8 S"},
  };
  for (const Case& c : cases) {
    NikonMakerNote note;
    note.serialNumber = serial;
    note.shutterCount = count;
    note.lensType = c.newForm ? 0 : 0x86;
    ASSERT_EQ(nikon::parseNikonLensDataBytes(c.data, "NIKON D5300", true, &note), 0) << c.version;
    EXPECT_NEAR(note.focusDistance, c.focus, 1e-4) << c.version;
    EXPECT_EQ(note.lensID, c.lensID) << c.version;
    EXPECT_EQ(note.newForm, c.newForm) << c.version;
    EXPECT_TRUE(nikon::guessLens(&note)) << c.version;
    EXPECT_EQ(note.lensMake, "Nikon") << c.version;
    EXPECT_EQ(note.lensModel, c.lens) << c.version;
  }
  // "04" versions carry the lens name as text; a block ending early gives what it holds.
  std::vector<uint8_t> named = NikonLensData("0402", 400, {}, count, key, false);
  std::memcpy(named.data() + 395, "NIKKOR", 5);  // cut by the end of the block
  nikon::decryptNikon(named.data(), named.size(), count, key);
  NikonMakerNote note;
  note.serialNumber = serial;
  note.shutterCount = count;
  ASSERT_EQ(nikon::parseNikonLensDataBytes(named, "NIKON D5300", true, &note), 0);
  EXPECT_EQ(note.lensModel, "NIKKO");
  // Short blocks read nothing beyond their end.
  for (const char* version : {"0201", "0204", "0800", "0403", "01"}) {
    NikonMakerNote shortNote;
    EXPECT_EQ(nikon::parseNikonLensDataBytes(std::vector<uint8_t>(version, version + std::strlen(version)), "", true,
                                             &shortNote),
              0);
    EXPECT_EQ(shortNote.lensID, 0);
  }
}

namespace {

using previewtest::TiffBuilder;

struct NikonNoteSpec {
  std::string model = "NIKON D5300";
  bool mark = true;
  uint8_t isoInfo0 = 72;
  std::string whiteBalance = "AUTO1";
  bool hasWhiteBalance = true;
};

// A NEF-like file: the maker note "Nikon\0" + version + its own big-endian TIFF block, with the
// preview at 0x0011, serial, shutter count, lens type and enciphered "0201" lens data.
std::vector<uint8_t> NikonNoteFile(const NikonNoteSpec& spec, uint64_t* outNoteOffset, uint64_t* outNoteSize) {
  const uint32_t count = 321;
  const std::string serial = "6012345";
  TiffBuilder inner(true);
  const int main = inner.AddDir(), previewDir = inner.AddDir(false);
  inner.Long(previewDir, 0x0201, {2000});
  inner.Long(previewDir, 0x0202, {1234});
  std::vector<uint8_t> iso(14, 0);
  iso[0] = spec.isoInfo0;
  iso[4] = 1;
  inner.Short(main, 0x0002, {0, 400});
  if (spec.hasWhiteBalance) inner.Ascii(main, 0x0005, spec.whiteBalance);
  inner.DirPointer(main, 0x0011, {previewDir});
  inner.Ascii(main, 0x001D, serial);
  inner.Short(main, 0x001E, {2});
  inner.Bytes(main, 0x0025, 7, iso);
  inner.Bytes(main, 0x0083, 1, {0x86});
  inner.Bytes(main, 0x0087, 1, {3});
  inner.Bytes(main, 0x0098, 7,
              NikonLensData("0201", 20, Lens161At(11), count, nikon::serialKeyFor(spec.model, serial)));
  inner.Long(main, 0x00A7, {count});
  const std::vector<uint8_t> body = inner.Build();
  std::vector<uint8_t> file(64, 0);  // the maker note lies 64 bytes into the file
  const std::vector<uint8_t> mark = {'N', 'i', 'k', 'o', 'n', 0, 2, 0x10, 0, 0};
  file.insert(file.end(), mark.begin(), mark.end());
  if (!spec.mark) file[64] = 'n';
  file.insert(file.end(), body.begin(), body.end());
  *outNoteOffset = 64;
  *outNoteSize = mark.size() + body.size();
  return file;
}

}  // namespace

TEST(NikonMakerNote, MakerNoteFields) {
  struct Case {
    NikonNoteSpec spec;
    bool read;
    uint32_t iso;
    int32_t whiteBalance;
    bool preview;
  } cases[] = {
      {{}, true, 200, 0, true},
      {{"NIKON D5300", true, 77, "auto", true}, true, 200, 0, true},  // 77 / 12 is 6 as well
      {{"NIKON D5300", true, 48, "SUNNY", true}, true, 50, -1, true},
      {{"NIKON D5300", true, 72, "", false}, true, 200, 0, true},
      {{"NIKON D3100", true, 72, "AUTO", true}, true, 200, 0, false},   // its preview directory is not read
      {{"NIKON D5300", false, 72, "AUTO", true}, false, 0, -1, false},  // no "Nikon" mark: nothing
  };
  for (const Case& c : cases) {
    uint64_t offset = 0, size = 0;
    std::vector<uint8_t> file = NikonNoteFile(c.spec, &offset, &size);
    QVStreamRef s = OpenBytes(file);
    NikonMakerNote note;
    ASSERT_EQ(nikon::parseNikonMakerNote(c.spec.model, s, offset, size, &note), 0) << c.spec.model;
    QVStreamRelease(s);
    EXPECT_EQ(note.iso, c.iso) << int(c.spec.isoInfo0);
    EXPECT_EQ(note.whiteBalance, c.whiteBalance) << c.spec.whiteBalance;
    EXPECT_EQ(note.previewOffset != 0, c.preview) << c.spec.model;
    if (!c.read) {
      EXPECT_EQ(note.lensModel, "");
      continue;
    }
    if (c.preview) {
      EXPECT_EQ(note.previewOffset, offset + 10 + 2000);
      EXPECT_EQ(note.previewLength, 1234u);
    }
    EXPECT_EQ(note.colorSpace, uint32_t(kQVColorProfileStandardAdobeRGB1998));
    EXPECT_EQ(note.serialNumber, "6012345");
    EXPECT_EQ(note.shutterCount, 321u);
    EXPECT_EQ(note.flash, 115);
    EXPECT_EQ(note.lensModel, "Nikon AF-P DX Nikkor 18-55mm f/3.5-5.6G");
  }
  // A maker note that claims more bytes than the file holds is not read.
  uint64_t offset = 0, size = 0;
  std::vector<uint8_t> file = NikonNoteFile({}, &offset, &size);
  QVStreamRef s = OpenBytes(file);
  NikonMakerNote note;
  EXPECT_NE(nikon::parseNikonMakerNote("NIKON D5300", s, offset, uint64_t(1) << 63, &note), 0);
  QVStreamRelease(s);
}
