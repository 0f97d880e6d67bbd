// The Sony maker note: the substitution cipher against another reader, the private blocks of
// an enciphered maker note, the focus distance and the lens tables.
#include <gtest/gtest.h>

#include <cstring>

#include "MetaData.h"
#include "PreviewTestSupport.h"
#include "SonyMakerNote.h"
#include "TiffDoc.h"
#include "TiffFixture.h"

namespace {

using previewtest::TiffBuilder;

// Enciphers as the camera does: b -> b^3 mod 249 for bytes below 249.
std::vector<uint8_t> SonyEncipher(std::vector<uint8_t> bytes) {
  // The cube is computed as unsigned: 248 cubed is about 15 million, far beyond a byte. For
  // example 2 becomes 8, and 7 becomes 343 - 249 = 94. Bytes from 249 up stay as they are.
  for (uint8_t& b : bytes)
    if (b < 249) b = uint8_t((unsigned(b) * b * b) % 249);
  return bytes;
}

// Takes offsets and values in the clear and enciphers the whole block last. Unset bytes stay 0, as
// 0 cubed is 0, while 96 at offset 45 is stored as 39. Offsets are not checked, so each must be
// below size.
std::vector<uint8_t> SonyBlock(size_t size, std::vector<std::pair<size_t, uint8_t>> bytes) {
  std::vector<uint8_t> b(size, 0);
  for (auto [at, v] : bytes) b[at] = v;
  return SonyEncipher(b);
}

// An empty block or a zero lens type means the entry is left out of the note. Cases name just the
// fields they need, and the designated initializers must follow the order of declaration here.
struct SonyNoteSpec {
  uint32_t lensType = 0;
  std::vector<uint8_t> lensSpec{};  // 8 values
  std::vector<uint8_t> block9402{}, block9404{}, block9405{}, block940C{}, block2010{};
};

// IFD0 (Model, EXIF pointer) → EXIF → maker note with the blocks.
std::vector<uint8_t> SonyFile(const SonyNoteSpec& spec, const std::string& model) {
  TiffBuilder t;
  const int ifd0 = t.AddDir(), exif = t.AddDir(false), note = t.AddDir(false);
  t.Ascii(ifd0, 0x0110, model);
  t.DirPointer(ifd0, 0x8769, {exif});
  t.DirPointer(exif, 0x927C, {note});
  // The blocks stand in ascending tag order, as TIFF wants a directory's entries, and 0xB027 and
  // 0xB02A follow after them. Keep that order when adding a tag. The table points into spec and
  // copies nothing.
  const std::pair<uint16_t, const std::vector<uint8_t>*> blocks[] = {{0x2010, &spec.block2010},
                                                                     {0x9402, &spec.block9402},
                                                                     {0x9404, &spec.block9404},
                                                                     {0x9405, &spec.block9405},
                                                                     {0x940C, &spec.block940C}};
  for (const auto& [tag, block] : blocks)
    if (!block->empty()) t.Bytes(note, tag, 7, *block);
  if (spec.lensType) t.Long(note, 0xB027, {spec.lensType});
  if (!spec.lensSpec.empty()) t.Bytes(note, 0xB02A, 1, spec.lensSpec);
  return t.Build();
}

int SonyParse(const std::vector<uint8_t>& file, const std::string& model, MetaData* metaData, SonyMakerNote* note) {
  QVStreamRef s = OpenBytes(file);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(s);
  doc->SetTagBehaviors(sony::GetSonyTagBehaviors());
  int rc = doc->Read(0);
  // Nothing is looked up after a failed read, and the check on rc below then keeps that first
  // error. After a good read the EXIF entry is used without a test for null, so the file must have
  // one, as those from SonyFile do.
  TiffIFD* exif = rc == 0 ? doc->GetIFD(0)->GetEntry(0x8769)->GetIFD() : nullptr;
  TiffIFDEntry* mn = exif ? exif->GetEntry(0x927C) : nullptr;
  if (rc == 0) rc = sony::parseMakerNote(s, mn ? mn->GetIFD() : nullptr, model, metaData, note);
  // Released on success and failure alike, and not before the maker note is parsed, since the
  // parser is given the same stream.
  QVStreamRelease(s);
  return rc;
}

}  // namespace

TEST(SonyMakerNote, CipherMatchesAnotherReader) {
  // These bytes as another reader deciphers them.
  std::vector<uint8_t> bytes = {0, 1, 2, 3, 8, 0x1B, 0x40, 96, 200, 248, 249, 255};
  // Each value cubes back to its input: 0x32 is 50, and 50 cubed is 125000 = 502 * 249 + 2. The
  // last two, 249 and 255, lie outside the cipher and come out unchanged.
  const std::vector<uint8_t> expected = {0x00, 0x01, 0x32, 0xB1, 0x02, 0x03, 0x04, 0x36, 0x8F, 0xF8, 0xF9, 0xFF};
  ASSERT_TRUE(sony::sonyDecrypt(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes, expected);
  // Every byte whose cube is unique comes back.
  std::vector<uint8_t> all(246);
  // Runs from 2 to 247. The values 0, 1 and 248 are their own cubes modulo 249 and are covered by
  // the table above.
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint8_t(i + 2);
  std::vector<uint8_t> round = SonyEncipher(all);
  sony::sonyDecrypt(round.data(), round.size());
  EXPECT_EQ(round, all);
}

TEST(SonyMakerNote, BlocksFocusAndIso) {
  // Chooses what the parser gets: no metadata object at all, one without a focal length, or one
  // with 50 mm. The position 96 is tried with and without the focal length, because the distance
  // depends on it.
  enum Meta { kNone, kNoFocal, kFocal50 };
  // The position is read at offset 45 of 0x9402 but at offset 32 of 0x9404. The block that is too
  // short has 45 bytes, so its last offset is 44 and a read at 45 would run past the end.
  struct Case {
    const char* what;
    SonyNoteSpec spec;
    Meta meta;
    float focus;
    uint32_t iso;
  } cases[] = {
      {"position 96 at 50 mm", {.block9402 = SonyBlock(64, {{45, 96}})}, kFocal50, 0.15f, 0},
      {"position 0", {.block9402 = SonyBlock(64, {})}, kFocal50, 0.0f, 0},
      {"position 255", {.block9402 = SonyBlock(64, {{45, 255}})}, kFocal50, 0.0f, 0},
      {"no focal length", {.block9402 = SonyBlock(64, {{45, 96}})}, kNoFocal, 0.0f, 0},
      {"9402 too short", {.block9402 = SonyBlock(45, {{44, 96}})}, kFocal50, 0.0f, 0},
      {"9404 of a known kind", {.block9404 = SonyBlock(40, {{0, 12}, {3, 2}, {32, 96}})}, kFocal50, 0.15f, 0},
      {"9404 of another kind", {.block9404 = SonyBlock(40, {{0, 10}, {3, 2}, {32, 96}})}, kFocal50, 0.0f, 0},
      {"9405 ISO", {.block9405 = SonyBlock(8, {{0, 37}, {5, 13}})}, kNone, 0.0f, 800},
      {"9405 byte 0 = 36", {.block9405 = SonyBlock(8, {{0, 36}, {5, 13}})}, kNone, 0.0f, 0},
  };
  for (const Case& c : cases) {
    QVRef<MetaData> metaData(c.meta == kNone ? nullptr : new MetaData());
    if (c.meta == kFocal50) metaData->SetFocalLength({50, 1});
    // A new note for each case, so that a distance or ISO from the case before cannot pass for
    // this one's.
    SonyMakerNote note;
    ASSERT_EQ(SonyParse(SonyFile(c.spec, "ILCE-7M3"), "ILCE-7M3", metaData.get(), &note), 0) << c.what;
    EXPECT_NEAR(note.focusDistance, c.focus, 1e-6) << c.what;
    EXPECT_EQ(note.iso, c.iso) << c.what;
    float stored = 0;
    // The metadata must hold a distance exactly when a positive one is expected; an unknown
    // distance is not stored as 0. The null test comes first because the ISO cases run without
    // metadata.
    EXPECT_EQ(metaData.get() && metaData->GetFocusDistance(&stored), c.focus > 0) << c.what;
  }
}

TEST(SonyMakerNote, LensFromTypesAndSpec) {
  // The bytes 0x10 0x80 name the same lens at offset 9 of 0x940C and, for the ILCE-7M3, at offset
  // 6131 of 0x2010. Type 65535 is shared by many lenses, and there the apertures of 2.0 and the 58
  // mm from the specification lead to the Helios.
  struct Case {
    const char* what;
    SonyNoteSpec spec;
    const char* model;
    double minAperture, maxAperture;
    const char* lens;
  } cases[] = {
      {"E-mount type", {.block940C = SonyBlock(16, {{9, 0x10}, {10, 0x80}})}, "ILCE-7M3", 0, 0, "Sony E 16mm f/2.8"},
      {"A-mount type of one row", {.lensType = 1}, "SLT-A77", 0, 0, "Minolta AF 80-200mm F2.8 HS-APO G"},
      {"A-mount type of many rows, no apertures",
       {.lensType = 65535, .lensSpec = {0, 0, 0x58, 0, 0, 0, 0, 0}},
       "SLT-A77",
       0,
       0,
       ""},
      {"A-mount type of many rows",
       {.lensType = 65535, .lensSpec = {0, 0, 0x58, 0, 0, 0, 0, 0}},
       "SLT-A77",
       2.0,
       2.0,
       "Helios 44-2 58mm F2.0"},
      {"lens type 2 from 0x2010",
       {.block2010 = SonyBlock(6200, {{6131, 0x10}, {6132, 0x80}})},
       "ILCE-7M3",
       0,
       0,
       "Sony E 16mm f/2.8"},
      {"0x2010 of another camera", {.block2010 = SonyBlock(6200, {{6131, 0x10}, {6132, 0x80}})}, "ILCE-7", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SonyMakerNote note;
    ASSERT_EQ(SonyParse(SonyFile(c.spec, c.model), c.model, nullptr, &note), 0) << c.what;
    // The lookup works on what parsing left in the note, so it has to come second. The expected
    // result is taken from the first character of the lens name.
    EXPECT_EQ(sony::setLensFromMakerNoteTag(c.minAperture, c.maxAperture, &note), *c.lens != 0) << c.what;
    EXPECT_EQ(note.lensModel, c.lens) << c.what;
  }
  // The lens specification: 0x24 is 24 mm, the long end 0x00 0x70 is 70 mm.
  SonyNoteSpec spec;
  // Focal lengths are decimal digits written in hex, two bytes each: bytes 1 and 2 are the short
  // end, 3 and 4 the long end. Read as plain numbers, 0x24 would be 36 and 0x70 would be 112.
  spec.lensSpec = {0, 0, 0x24, 0x00, 0x70, 0, 0, 0};
  SonyMakerNote note;
  ASSERT_EQ(SonyParse(SonyFile(spec, "ILCE-7M3"), "ILCE-7M3", nullptr, &note), 0);
  EXPECT_EQ(note.minFocal, 24);
  EXPECT_EQ(note.maxFocal, 70);

  std::string make, model;
  EXPECT_TRUE(sony::sonyFixedLensSubstitution("DSC-RX100M3", &make, &model));
  EXPECT_EQ(model, "DSC-RX100 III & compatibles");
  // The model name must match exactly: one trailing space is enough for no substitution.
  EXPECT_FALSE(sony::sonyFixedLensSubstitution("DSC-RX100M3 ", &make, &model));
}

TEST(SonyMakerNote, NoteKeptAsBytesWithItsOriginalOffsets) {
  // A maker note cut out of a camera file where it began at 0x10000: its block offsets are
  // those of that file.
  const uint32_t original = 0x10000;
  std::vector<uint8_t> block = SonyBlock(16, {{9, 0x10}, {10, 0x80}});
  std::vector<uint8_t> note;
  // Both helpers write the low byte first, and put32 relies on put16 for its two halves.
  auto put16 = [&](uint16_t v) { note.push_back(uint8_t(v)), note.push_back(uint8_t(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v)), put16(uint16_t(v >> 16)); };
  put16(1);
  // The block starts 18 bytes into the note: 2 for the entry count, 12 for the one entry and 4 for
  // the next-directory offset. The stored offset is therefore 0x10000 + 18 = 0x10012, and taking
  // off the origin passed below gives 18 again.
  put16(0x940C), put16(7), put32(uint32_t(block.size())), put32(original + 18);
  put32(0);
  note.insert(note.end(), block.begin(), block.end());
  CFStringRef make = nullptr, model = nullptr;
  ASSERT_EQ(sony::lookupMakerNoteLens(note.data(), note.size(), false, original, 0, 0, &make, &model), 0);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CFStringCompare(model, CFSTR("Sony E 16mm f/2.8"), 0), kCFCompareEqualTo);
  // The caller owns both strings. CFRelease does not accept null, so this also relies on a make
  // being returned along with the model.
  CFRelease(make);
  CFRelease(model);
  // The same note read as if it began elsewhere finds no block and no lens, without failing.
  ASSERT_EQ(sony::lookupMakerNoteLens(note.data(), note.size(), false, 0, 0, 0, &make, &model), 0);
  // With origin 0 the offset 0x10012 lies far beyond the 34 bytes of the note. The variable still
  // held the string released above, so the call itself must set it to null even when no lens is
  // found.
  EXPECT_EQ(model, nullptr);
}
