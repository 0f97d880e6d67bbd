// Canon CR3 previews: the generated files' previews and metadata, the fixed-lens table, and the
// box walk's answers to sizes that cannot be right, deep nesting and oversized metadata boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CImagePreviewExtractorCanonCR3.h"
#include "PreviewTestSupport.h"
#include "RawgenFixtures.h"

namespace cr3test {
using rawgenfixtures::Bytes;
using rawgenfixtures::DirectRun;
using rawgenfixtures::MetaText;
using rawgenfixtures::SlotSize;

// The walk tells Canon's metadata container by these 16 bytes, which come right after the 8-byte
// box header. The tests that write a uuid box by hand copy them too, so the id and its position
// stay the same in all of them.
const uint8_t kMetaUuid[16] = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                               0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};

// Box sizes are stored high byte first, so 4096 goes out as 00 00 10 00.
void PutBig32(std::vector<uint8_t>* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

// The size field counts its own 8-byte header: a 12-byte payload gives a box of size 20. The type
// must have at least four characters, and exactly four are copied, without the terminating zero.
std::vector<uint8_t> Box(const char* type, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> out;
  PutBig32(&out, uint32_t(8 + payload.size()));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// Boxes are laid end to end with nothing between them, so the result serves either as a whole file
// or as the payload of an enclosing Box.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A CMT1 block naming the camera model.
std::vector<uint8_t> Cmt1(const std::string& model) {
  previewtest::TiffBuilder tiff;
  const int d = tiff.AddDir();
  // 271 and 272 are TIFF's Make and Model tags. ModelOf reads the second one back, which makes the
  // model the sign that the walk reached this block.
  tiff.Ascii(d, 271, "Canon");
  tiff.Ascii(d, 272, model);
  return Box("CMT1", tiff.Build());
}

// 34855 is the EXIF ISO tag, held as a 16-bit SHORT, so keep the value at 65535 or below.
std::vector<uint8_t> Cmt2Iso(uint32_t iso) {
  previewtest::TiffBuilder tiff;
  tiff.Short(tiff.AddDir(), 34855, {iso});
  return Box("CMT2", tiff.Build());
}

// The Canon metadata container holding the boxes.
std::vector<uint8_t> MetaContainer(const std::vector<uint8_t>& boxes) {
  // The id comes before the child boxes, so the first child starts 24 bytes into the uuid box: 8
  // of header and 16 of id.
  std::vector<uint8_t> payload(kMetaUuid, kMetaUuid + 16);
  payload.insert(payload.end(), boxes.begin(), boxes.end());
  return Box("uuid", payload);
}

// Major brand, a four-byte minor version, then one compatible brand: 12 bytes of payload, a
// 20-byte box.
std::vector<uint8_t> Ftyp() { return Box("ftyp", {'c', 'r', 'x', ' ', 0, 0, 0, 1, 'c', 'r', 'x', ' '}); }

// An empty string means the run succeeded but found no model, while "(no document)" means there
// was nothing to ask. The result is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::string ModelOf(const std::vector<uint8_t>& file) {
  DirectRun run(new CImagePreviewExtractorCanonCR3(), file, kQVPreviewMetaDataOnly);
  EXPECT_EQ(run.result, 0);
  return run.doc ? MetaText(run.Meta(), &MetaData::GetModelCopy) : "(no document)";
}

TEST(CanonCR3Previews, GeneratedFileGivesPreviewsAndMetadata) {
  previewtest::Extracted x("canon.cr3", Bytes("canon.cr3"), kQVPreviewAny);
  ASSERT_EQ(x.result, 0);
  ASSERT_TRUE(x.doc);
  EXPECT_EQ(SlotSize(x.doc->GetThumbnail()).width, 160);
  EXPECT_EQ(SlotSize(x.doc->GetIntermediatePreview()).width, 640);
  EXPECT_EQ(x.Text(&MetaData::GetModelCopy), "Canon EOS R5");
  // The lens the camera wrote into its EXIF block wins over the maker note's table name.
  EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "RF24-105mm F4 L IS USM");
  EXPECT_EQ(x.Text(&MetaData::GetLensMakeCopy), "Canon");
  float focus = 0;
  ASSERT_TRUE(x.Meta()->GetFocusDistance(&focus));
  EXPECT_FLOAT_EQ(focus, 2.5f);
  int32_t iso = 0;
  ASSERT_TRUE(x.Meta()->GetISO(&iso));
  EXPECT_EQ(iso, 800);
  // Degrees are held as a rational, and only the numerator is compared.
  _QVGPSCoordinate latitude{};
  ASSERT_TRUE(x.Meta()->GetGPSLatitude(&latitude));
  EXPECT_EQ(latitude.degrees.numerator, 48);
}

TEST(CanonCR3Previews, CameraWithBuiltInLensGetsTheTableRow) {
  previewtest::Extracted x("g7x.cr3", Bytes("canon-nolens.cr3"), kQVPreviewMetaDataOnly);
  ASSERT_EQ(x.result, 0);
  EXPECT_EQ(x.Text(&MetaData::GetLensMakeCopy), "Canon");
  EXPECT_EQ(x.Text(&MetaData::GetLensModelCopy), "G7 X Mark III & compatibles (Standard)");
}

// A fault in one preview box costs that slot alone: the other slot is still filled, the result
// stays 0 and the model is still read.
TEST(CanonCR3Previews, PreviewBoxesStoreOnlyWhatFitsAndWhatIsWanted) {
  struct Case {
    const char* file;
    int32_t skipThumbnail;
    int32_t thumbnailWidth, intermediateWidth;
  } cases[] = {
      {"canon.cr3", 0, 160, 640},
      {"canon.cr3", 1, 0, 0},                         // skip-thumbnail: metadata only
      {"fault-thmb-version1.cr3", 0, 0, 640},         // another head version stores nothing
      {"fault-prvw-longer-than-box.cr3", 0, 160, 0},  // a JPEG longer than its box
      {"canon-other-uuid.cr3", 0, 160, 640},
  };
  for (const Case& c : cases) {
    // canon.cr3 appears in two rows, so the trace adds the skip flag to tell them apart.
    SCOPED_TRACE(std::string(c.file) + (c.skipThumbnail ? " skipping" : ""));
    DirectRun run(new CImagePreviewExtractorCanonCR3(), Bytes(c.file), kQVPreviewAny, c.skipThumbnail);
    ASSERT_EQ(run.result, 0);
    ASSERT_TRUE(run.doc);
    EXPECT_EQ(SlotSize(run.doc->GetThumbnail()).width, c.thumbnailWidth);
    EXPECT_EQ(SlotSize(run.doc->GetIntermediatePreview()).width, c.intermediateWidth);
    EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetModelCopy), "Canon EOS R5");
  }
}

TEST(CanonCR3Previews, BoxWalkStopsAtSizesThatCannotBeRight) {
  const std::vector<uint8_t> meta = Box("moov", MetaContainer(Cmt1("Canon EOS R6")));
  // Unlike Box, this writes the size it is given without looking at what follows, so a header can
  // claim anything.
  auto sized = [](uint32_t size32, std::vector<uint8_t> rest) {
    std::vector<uint8_t> out;
    PutBig32(&out, size32);
    out.insert(out.end(), {'f', 'r', 'e', 'e'});
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  };
  // A 32-bit size of 1 says that a 64-bit size follows the type, which makes the header 16 bytes
  // long. Both 0 and 15 are therefore too small to cover even the header. The number is
  // big-endian, so its low byte is at index 7.
  std::vector<uint8_t> size64zero(8, 0), size64fifteen(8, 0);
  size64fifteen[7] = 15;
  // The body of a Canon container without its header: the id, then CMT1. It gets a header whose
  // size is 0 just below.
  std::vector<uint8_t> sizeZeroInside(kMetaUuid, kMetaUuid + 16);
  const std::vector<uint8_t> cmt1 = Cmt1("Canon EOS R6");
  sizeZeroInside.insert(sizeZeroInside.end(), cmt1.begin(), cmt1.end());
  std::vector<uint8_t> zeroSized = {0, 0, 0, 0, 'u', 'u', 'i', 'd'};
  zeroSized.insert(zeroSized.end(), sizeZeroInside.begin(), sizeZeroInside.end());
  // A child of moov claiming more than moov holds.
  std::vector<uint8_t> overlong = sized(4096, {});
  // The bad box stands before the good metadata, so an empty model shows that the walk stopped
  // there instead of guessing where the next box starts. ModelOf still expects result 0 in these
  // rows. Size 7 fails because a header alone takes 8 bytes.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* model;
  } cases[] = {
      {"plain", Join({Ftyp(), meta}), "Canon EOS R6"},
      {"32-bit size 7", Join({Ftyp(), sized(7, {}), meta}), ""},
      {"64-bit size 0", Join({Ftyp(), sized(1, size64zero), meta}), ""},
      {"64-bit size 15", Join({Ftyp(), sized(1, size64fifteen), meta}), ""},
      {"child past its box", Join({Ftyp(), Box("moov", Join({overlong, MetaContainer(Cmt1("Canon EOS R6"))}))}), ""},
      {"size 0 runs to the enclosing box's end", Join({Ftyp(), Box("moov", zeroSized)}), "Canon EOS R6"},
      {"size 0 at the top runs to the file's end", Join({Ftyp(), zeroSized}), "Canon EOS R6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ModelOf(c.file), c.model);
  }
}

// The uuid container counts as a level too: seven moov boxes and the container make eight, and
// CMT1 is still read. With eight moov boxes the container is the ninth level and the model stays
// empty.
TEST(CanonCR3Previews, NestingIsFollowedEightDeep) {
  auto wrapped = [](int moovs) {
    std::vector<uint8_t> inner = MetaContainer(Cmt1("Canon EOS R6"));
    for (int i = 0; i < moovs; ++i) inner = Box("moov", inner);
    return Join({Ftyp(), inner});
  };
  EXPECT_EQ(ModelOf(wrapped(7)), "Canon EOS R6");
  EXPECT_EQ(ModelOf(wrapped(8)), "");
  // A hundred levels are passed over and the walk goes on after them.
  std::vector<uint8_t> deep = Box("free", {});
  // The outer sizes are right here, so the walk can step over the whole 808 bytes (the 8-byte free
  // box and 100 headers) to the next sibling.
  for (int i = 0; i < 100; ++i) deep = Box("moov", deep);
  EXPECT_EQ(ModelOf(Join({Ftyp(), deep, Box("moov", MetaContainer(Cmt1("Canon EOS R6")))})), "Canon EOS R6");
}

TEST(CanonCR3Previews, OversizedMetadataBoxIsPassedOver) {
  // Written in place: moov > Canon container > CMT1 of 16 MiB + 1 byte, then a CMT2 with the ISO.
  const uint32_t huge = uint32_t(kCR3MetadataBoxMaxBytes) + 1;
  const std::vector<uint8_t> iso = Cmt2Iso(640);
  std::vector<uint8_t> file = Ftyp();
  // Counted from the inside out: the uuid header, its id, the CMT1 header, the oversized payload
  // and the whole CMT2 box. This has to match the bytes written below, or the walk would end for a
  // wrong size and not test the limit.
  const uint32_t uuidSize = 8 + 16 + 8 + huge + uint32_t(iso.size());
  PutBig32(&file, 8 + uuidSize);
  file.insert(file.end(), {'m', 'o', 'o', 'v'});
  PutBig32(&file, uuidSize);
  file.insert(file.end(), {'u', 'u', 'i', 'd'});
  file.insert(file.end(), kMetaUuid, kMetaUuid + 16);
  PutBig32(&file, 8 + huge);
  file.insert(file.end(), {'C', 'M', 'T', '1'});
  // Zeros stand for the CMT1 payload, since only its size matters here.
  file.resize(file.size() + huge, 0);
  file.insert(file.end(), iso.begin(), iso.end());
  DirectRun run(new CImagePreviewExtractorCanonCR3(), file, kQVPreviewMetaDataOnly);
  ASSERT_EQ(run.result, 0);
  int32_t value = 0;
  // The ISO comes from the box after the oversized one, so finding it proves that the walk went
  // on; the empty model shows that CMT1 gave nothing.
  EXPECT_TRUE(run.Meta()->GetISO(&value));
  EXPECT_EQ(value, 640);
  EXPECT_EQ(MetaText(run.Meta(), &MetaData::GetModelCopy), "");
}

}  // namespace cr3test
