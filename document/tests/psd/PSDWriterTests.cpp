// The layered-file writer: what it puts where (target index, 16-bit layers in "Lr16", PSB
// length widths, 32-bit samples) and round trips through the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PSDFixture.h"
#include "PSDSupport.h"

namespace {

// The casts come before the shifts because a bare byte is promoted to int, where 0x80 << 24 no
// longer fits. The caller keeps at + 3 inside the vector.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
// High word first: bytes 00 00 00 01 00 00 00 02 give 2^32 + 2.
uint64_t U64At(const std::vector<uint8_t>& b, size_t at) { return (uint64_t(U32At(b, at)) << 32) | U32At(b, at + 4); }

// Where the layer and mask section starts: after the header, the colour mode data and the
// image resources.
size_t LayerSectionAt(const std::vector<uint8_t>& b) { return 26 + 4 + 4 + U32At(b, 30); }

// The data of the first resource with this id, or nothing.
std::vector<uint8_t> ResourceData(const std::vector<uint8_t>& b, uint16_t id) {
  // Offset 30 holds the resource length only while the colour mode data is empty: a 26-byte
  // header, then a 4-byte zero length. The first resource therefore starts at 26 + 4 + 4 = 34.
  size_t at = 34, end = 34 + U32At(b, 30);
  // Twelve bytes is the smallest resource: signature 4, id 2, empty padded name 2, size 4.
  // Stopping there keeps the field reads below inside the section.
  while (at + 12 <= end) {
    uint16_t rid = uint16_t((b[at + 4] << 8) | b[at + 5]);
    // The name is a length byte plus its characters, rounded up to an even count. Length 0 takes 2
    // bytes, length 3 takes 4, and length 4 takes 6.
    size_t name = (size_t(b[at + 6]) + 2) & ~size_t(1);
    uint32_t size = U32At(b, at + 6 + name);
    size_t data = at + 6 + name + 4;
    if (rid == id) return std::vector<uint8_t>(b.begin() + long(data), b.begin() + long(data + size));
    // Odd-sized data is followed by a pad byte that its size does not count, so 5 bytes of data
    // move on by 6. Without it each later resource would be read one byte early.
    at = data + size + (size & 1);
  }
  // A resource that is present with no data gives the same empty result as a missing one.
  return {};
}

// Layers are paired by index, so their order is compared as well as their content. Masks are not
// looked at; the tests that set one compare it themselves. A fatal failure here leaves only this
// helper, and the calling test goes on.
void ExpectSameLayers(CImageDoc* a, CImageDoc* b) {
  // Fatal, because the loop uses a's count to index b as well.
  ASSERT_EQ(a->GetLayerCount(), b->GetLayerCount());
  for (int32_t i = 0; i < a->GetLayerCount(); ++i) {
    CImageLayer* x = a->GetLayerAtIndex(i);
    CImageLayer* y = b->GetLayerAtIndex(i);
    EXPECT_TRUE(CFEqual(x->GetName(), y->GetName())) << i;
    EXPECT_EQ(x->GetBounds().x, y->GetBounds().x) << i;
    EXPECT_EQ(x->GetBounds().y, y->GetBounds().y) << i;
    EXPECT_EQ(x->GetBounds().width, y->GetBounds().width) << i;
    EXPECT_EQ(x->GetBounds().height, y->GetBounds().height) << i;
    EXPECT_EQ(x->fVisible, y->fVisible) << i;
    EXPECT_EQ(x->fOpacity, y->fOpacity) << i;
    EXPECT_EQ(x->fBlend, y->fBlend) << i;
    // Exactly four planes are compared, so the layers must have them. The grey test and the
    // five-plane CMYK test do their own comparison instead.
    for (int32_t plane = 0; plane < 4; ++plane)
      EXPECT_EQ(PlaneOf(x->GetImage(), plane), PlaneOf(y->GetImage(), plane)) << i << " plane " << plane;
  }
}

TEST(PSDWriter, RoundTripsLayersWithEveryCodingAndVersion) {
  struct Case {
    int32_t depth;
    QVImageFormatType type;
  } cases[] = {{8, kQVImageFormatPSD}, {16, kQVImageFormatPSD}, {8, kQVImageFormatPSB}, {16, kQVImageFormatPSB}};
  for (const Case& c : cases) {
    // Both sides are odd: 37 x 23 is 851 samples a plane, so neither the rows nor the 8-bit planes
    // come out at an even length.
    QVRef<CImageDoc> doc(MakeLayeredDoc(37, 23, c.depth, 3));
    CImageLayer* middle = doc->GetLayerAtIndex(1);
    // Only the middle layer is changed, so attributes that slip to a neighbouring layer make the
    // index-by-index comparison fail.
    middle->fVisible = 0;
    middle->fOpacity = 77;
    middle->fBlend = int32_t(PSDKey("scrn"));
    doc->SetTargetLayer(middle);
    int err = 0;
    std::vector<uint8_t> bytes = WritePSDBytes(doc.get(), c.type, &err);
    ASSERT_EQ(err, 0);
    CImageDoc* back = nullptr;
    ASSERT_EQ(ReadPSDBytes(bytes, &back), 0) << c.depth << " " << c.type;
    // The reader hands the document back through a raw pointer. The holder ties it to this pass,
    // so a later fatal failure does not leave it behind.
    QVRef<CImageDoc> hold(back);
    EXPECT_EQ(back->GetOriginalDepth(), c.depth);
    ExpectSameLayers(doc.get(), back);
    // Three layers with the second as target: file index 1.
    EXPECT_EQ(ResourceData(bytes, 1024), (std::vector<uint8_t>{0, 1}));
    // The bytes in the resource and the reader's use of them are checked apart, so a mistake made
    // alike by writer and reader does not cancel out.
    EXPECT_EQ(back->GetIndexOfLayer(back->GetTargetLayer()), 1);
  }
}

TEST(PSDWriter, SixteenBitLayersGoIntoLr16AfterAnEmptyLayerInfo) {
  // Both depths run through the same test so that the 8-bit file serves as the contrast: its
  // layers stay in the ordinary layer information.
  for (int32_t depth : {8, 16}) {
    QVRef<CImageDoc> doc(MakeLayeredDoc(8, 8, depth, 1));
    int err = 0;
    std::vector<uint8_t> b = WritePSDBytes(doc.get(), kQVImageFormatPSD, &err);
    ASSERT_EQ(err, 0);
    size_t at = LayerSectionAt(b);
    // In a PSD these lengths are four bytes wide: section length at 0, layer information at 4,
    // global mask at 8. With both inner lengths zero, the first tagged block starts at 12, its
    // signature and key filling 12 to 19.
    if (depth == 16) {
      EXPECT_EQ(U32At(b, at + 4), 0u);  // layer information length
      EXPECT_EQ(U32At(b, at + 8), 0u);  // global layer mask
      EXPECT_EQ(std::string(b.begin() + long(at + 12), b.begin() + long(at + 20)), "8BIMLr16");
    } else {
      EXPECT_NE(U32At(b, at + 4), 0u);
      EXPECT_EQ(std::search(b.begin(), b.end(), std::begin("Lr16"), std::end("Lr16") - 1), b.end());
    }
  }
}

TEST(PSDWriter, PSBUsesEightByteSectionLengthsAndFourByteOthers) {
  QVRef<CImageDoc> doc(MakeLayeredDoc(8, 8, 8, 2));
  int err = 0;
  std::vector<uint8_t> b = WritePSDBytes(doc.get(), kQVImageFormatPSB, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(b[5], 2);  // version
  size_t at = LayerSectionAt(b);
  // The section length is at 0 and the layer information length at 8, both eight bytes wide, so
  // the layer data starts at 16.
  uint64_t section = U64At(b, at);
  uint64_t info = U64At(b, at + 8);
  // Written with + 1 so that the section may end exactly at the end of the file. It is fatal
  // because the mask length is then read at an offset taken from the file.
  ASSERT_LT(at + 8 + section, b.size() + 1);
  // Section = info length field + info + global mask length (4 bytes, empty).
  EXPECT_EQ(section, 8 + info + 4);
  // With 100 bytes of layer information the section would be 8 + 100 + 4 = 112. The mask length
  // would sit at 116 and the section end at 120, counted from its start.
  EXPECT_EQ(U32At(b, at + 16 + info), 0u);
}

TEST(PSDWriter, MaskAndHiddenFlagRoundTrip) {
  QVRef<CImageDoc> doc(MakeLayeredDoc(10, 10, 8, 1));
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  ASSERT_EQ(layer->CreateLayerMask(nullptr), 0);
  CImageMask* mask = layer->GetLayerMask();
  std::vector<uint8_t> ramp(100);
  // The values run from 0 to 198 without wrapping, so all 100 samples differ and a shifted or
  // swapped row is noticed.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 2);
  QVImageWrite2(mask->GetImage(), {0, 0, 10, 10}, 0, 0, ramp.data(), 10, 0);
  // Inversion is a flag beside the samples. The test expects the flag back together with the same
  // ramp, not its complement, so neither side may apply it to the pixels.
  mask->SetInverted(true);
  layer->fVisible = 0;
  int err = 0;
  std::vector<uint8_t> b = WritePSDBytes(doc.get(), kQVImageFormatPSD, &err);
  ASSERT_EQ(err, 0);
  CImageDoc* back = nullptr;
  ASSERT_EQ(ReadPSDBytes(b, &back), 0);
  QVRef<CImageDoc> hold(back);
  CImageLayer* read = back->GetLayerAtIndex(0);
  EXPECT_EQ(read->fVisible, 0);
  // Fatal, since the next two checks go through the pointer.
  ASSERT_NE(read->GetLayerMask(), nullptr);
  EXPECT_TRUE(read->GetLayerMask()->GetInverted());
  EXPECT_EQ(PlaneOf(read->GetLayerMask()->GetImage(), 0), ramp);
}

// A mask whose samples are of another depth than the file's (an 8-bit mask over 16-bit layers,
// as the edit's renders give) is written at the file's depth, so the file reads back.
TEST(PSDWriter, AMaskIsWrittenAtTheFilesDepthWhateverItsOwn) {
  // Each file depth meets each mask depth, so the matching pairs show that conversion leaves equal
  // depths alone.
  struct Row {
    int32_t file;
    int32_t mask;
  } rows[] = {{8, 8}, {8, 16}, {16, 8}, {16, 16}};
  for (const Row& row : rows) {
    QVRef<CImageDoc> doc(MakeLayeredDoc(10, 10, row.file, 1));
    CImageLayer* layer = doc->GetLayerAtIndex(0);
    // A ramp of 8-bit values; a 16-bit mask holds them as v x 257, which the file's 8 bits keep exactly.
    std::vector<uint16_t> ramp(100);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint16_t(i * 2);
    // Builds the same ramp at either depth, once as the mask to store and once as the result to
    // expect. The caller owns the image. The checks inside are non-fatal because a fatal one needs
    // a function returning void; the caller tests for null instead.
    auto imageOf = [&](int32_t depth) {
      QVImageRef image = nullptr;
      EXPECT_EQ(
          QVImageCreateWithParams2({0, 0, 10, 10}, depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &image),
          0);
      std::vector<uint8_t> bytes(ramp.size() * size_t(depth / 8));
      for (size_t i = 0; i < ramp.size(); ++i) {
        if (depth == 8) {
          bytes[i] = uint8_t(ramp[i]);
        } else {
          // 257 is 0x0101, so the byte is repeated: 100 becomes 25700, or 0x6464, and either half
          // gives 100 back. The largest, 198 x 257 = 50886, still fits 16 bits.
          const uint16_t v = uint16_t(ramp[i] * 257);
          // Copied in the machine's own byte order, and by memcpy because the buffer is one of
          // bytes, not of 16-bit values.
          std::memcpy(&bytes[2 * i], &v, 2);
        }
      }
      if (image) QVImageWrite2(image, {0, 0, 10, 10}, 0, 0, bytes.data(), 10 * (depth / 8), 0);
      return image;
    };
    QVImageRef mask = imageOf(row.mask), wanted = imageOf(row.file);
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(wanted, nullptr);
    ASSERT_EQ(layer->CreateLayerMask(mask), 0);
    // From here on the test reaches the mask only through the layer.
    QVImageRelease(mask);
    int err = 0;
    std::vector<uint8_t> bytes = WritePSDBytes(doc.get(), kQVImageFormatPSD, &err);
    ASSERT_EQ(err, 0) << row.file << " " << row.mask;
    CImageDoc* back = nullptr;
    ASSERT_EQ(ReadPSDBytes(bytes, &back), 0) << "file " << row.file << ", mask " << row.mask;
    QVRef<CImageDoc> hold(back);
    ASSERT_NE(back->GetLayerAtIndex(0)->GetLayerMask(), nullptr);
    QVImageRef read = back->GetLayerAtIndex(0)->GetLayerMask()->GetImage();
    // The depth is checked as well as the samples, since the mask's own depth must not carry over
    // into the file.
    EXPECT_EQ(QVImageGetDepth(read), row.file);
    EXPECT_EQ(PlaneOf(read, 0), PlaneOf(wanted, 0)) << "file " << row.file << ", mask " << row.mask;
    // The layer's own mask is left as it was.
    EXPECT_EQ(QVImageGetDepth(layer->GetLayerMask()->GetImage()), row.mask);
    QVImageRelease(wanted);
  }
}

TEST(PSDWriter, ScaledProxyLayersCarryTheirColourAsOneJPEG2000Codestream) {
  // 202 by default for a scaled proxy: channel 0 holds a bare codestream (SOC, SIZ), written at
  // quality 100, so every depth reads back exactly; transparency and masks go losslessly.
  const std::vector<uint8_t> codestreamChannel{0x00, 0xCA, 0xFF, 0x4F, 0xFF, 0x51};
  for (int32_t depth : {8, 16}) {
    QVRef<CImageDoc> doc(MakeLayeredDoc(37, 23, depth, 2));
    // Set before writing, as this is what makes the writer choose the codestream coding for the
    // layers.
    doc->fScaledProxy = true;
    CImageLayer* top = doc->GetLayerAtIndex(1);
    ASSERT_EQ(top->CreateLayerMask(nullptr), 0);
    // The size is asked of the mask itself, and the buffer and the row length are derived from it,
    // so they fit whatever size the layer gave its mask.
    const _QVRect maskRect = QVImageGetBounds(top->GetLayerMask()->GetImage());
    std::vector<uint8_t> ramp(size_t(maskRect.width) * size_t(maskRect.height) * size_t(depth / 8));
    // The bytes wrap: index 85 gives 255 and index 86 gives 2. At 16 bits both halves of a sample
    // vary, so a lossy mask or one cut to 8 bits would not match.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 3);
    QVImageWrite2(top->GetLayerMask()->GetImage(), {0, 0, maskRect.width, maskRect.height}, 0, 0, ramp.data(),
                  int64_t(maskRect.width) * (depth / 8), 0);
    int err = 0;
    std::vector<uint8_t> bytes = WritePSDBytes(doc.get(), kQVImageFormatPSB, &err);
    ASSERT_EQ(err, 0) << depth;
    size_t codestreams = 0;
    // The search resumes one byte after each match and ends when nothing more is found. A match is
    // six bytes long, so the step cannot pass the end.
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), codestreamChannel.begin(), codestreamChannel.end())) != bytes.end(); ++at)
      ++codestreams;
    // Two layers give two matches. A mask or transparency channel coded the same way would raise
    // the count.
    EXPECT_EQ(codestreams, 2u) << depth << ": one per layer";
    CImageDoc* back = nullptr;
    ASSERT_EQ(ReadPSDBytes(bytes, &back), 0) << depth;
    QVRef<CImageDoc> hold(back);
    ExpectSameLayers(doc.get(), back);
    ASSERT_NE(back->GetLayerAtIndex(1)->GetLayerMask(), nullptr);
    EXPECT_EQ(PlaneOf(back->GetLayerAtIndex(1)->GetLayerMask()->GetImage(), 0), ramp) << depth;
  }
}

TEST(PSDWriter, ThirtyTwoBitSamplesAreBigEndianFloatsAndAreNotReadBack) {
  auto* doc = new CImageDoc();
  QVRef<CImageDoc> hold(doc);
  doc->SetImageBounds({0, 0, 2, 1});
  // Mode 1 is grey here, so the composite needs a single plane.
  doc->SetImageMode(1, 32);
  doc->fOriginalDepth = 32;
  QVImageRef composite = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 2, 1}, 32, 1, 1, 0, kQVImageDataSourceMemory, &composite), 0);
  const float values[2] = {0.5f, 1.0f};
  // The row length is in bytes: two floats of four.
  QVImageWrite2(composite, {0, 0, 2, 1}, 0, 0, values, 8, 0);
  doc->SetCompositeImage(composite);
  QVImageRelease(composite);
  int err = 0;
  std::vector<uint8_t> b = WritePSDBytes(doc, kQVImageFormatPSD, &err);
  ASSERT_EQ(err, 0);
  // The depth is a big-endian 16-bit field at 22 and 23, so 32 is stored as 0, 32.
  EXPECT_EQ(b[22], 0);
  EXPECT_EQ(b[23], 32);
  ASSERT_GE(b.size(), 10u);
  // The composite comes last in the file: a two-byte coding of 0 for raw samples, then two floats.
  // 0.5 is 0x3F000000 and 1.0 is 0x3F800000, high byte first.
  std::vector<uint8_t> tail(b.end() - 10, b.end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{0, 0, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00}));
  CImageDoc* back = nullptr;
  EXPECT_EQ(ReadPSDBytes(b, &back), kQVResultUnsupportedFormat) << "a mode the reader does not take";
}

TEST(PSDWriter, CMYKRoundTripKeepsTheDocumentsComplement) {
  auto* doc = new CImageDoc();
  QVRef<CImageDoc> hold(doc);
  doc->SetImageBounds({0, 0, 3, 2});
  // The document's mode 3 becomes mode 4 in the file header, which is checked below at byte 25.
  doc->SetImageMode(3, 8);
  doc->fOriginalDepth = 8;
  CImageLayer* layer = doc->AddLayer(CFSTR("ink"), {0, 0, 3, 2}, true, 1, 0, 0);
  ASSERT_EQ(layer->CreateImage(), 0);
  for (int32_t plane = 0; plane < 5; ++plane) {
    // The planes hold 5, 15, 25, 35 and 45. Swapped planes show at once, and so does a complement
    // applied on one side only: 5 would come back as 250.
    std::vector<uint8_t> v(6, uint8_t(10 * plane + 5));
    QVImageWrite2(layer->GetImage(), {0, 0, 3, 2}, plane, plane, v.data(), 3, 0);
  }
  int err = 0;
  std::vector<uint8_t> b = WritePSDBytes(doc, kQVImageFormatPSD, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(b[25], 4);  // mode CMYK
  CImageDoc* back = nullptr;
  ASSERT_EQ(ReadPSDBytes(b, &back), 0);
  QVRef<CImageDoc> hold2(back);
  ASSERT_EQ(back->GetLayerCount(), 1);
  for (int32_t plane = 0; plane < 5; ++plane)
    EXPECT_EQ(PlaneOf(back->GetLayerAtIndex(0)->GetImage(), plane), std::vector<uint8_t>(6, uint8_t(10 * plane + 5)));
}

}  // namespace

namespace {

TEST(PSDWriter, GreyDocumentsKeepGreyModeAndChannelZero) {
  auto* doc = new CImageDoc();
  QVRef<CImageDoc> hold(doc);
  doc->SetImageBounds({0, 0, 3, 2});
  doc->SetImageMode(1, 8);
  doc->fOriginalDepth = 8;
  CImageLayer* layer = doc->AddLayer(CFSTR("grey"), {0, 0, 3, 2}, true, 1, 0, 0);
  ASSERT_EQ(layer->CreateImage(), 0);
  // The grey values differ from one another and from the constant transparency, so neither plane
  // can be taken for the other.
  const std::vector<uint8_t> grey{1, 2, 3, 4, 5, 6}, alpha(6, 200);
  QVImageWrite2(layer->GetImage(), {0, 0, 3, 2}, 0, 0, grey.data(), 3, 0);
  // Transparency follows directly after the single colour plane, so it is plane 1 here and not
  // plane 3.
  QVImageWrite2(layer->GetImage(), {0, 0, 3, 2}, 1, 1, alpha.data(), 3, 0);
  int err = 0;
  std::vector<uint8_t> b = WritePSDBytes(doc, kQVImageFormatPSD, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(b[25], 1);  // mode grey
  CImageDoc* back = nullptr;
  ASSERT_EQ(ReadPSDBytes(b, &back), 0);
  QVRef<CImageDoc> hold2(back);
  ASSERT_EQ(back->GetLayerCount(), 1);
  EXPECT_EQ(PlaneOf(back->GetLayerAtIndex(0)->GetImage(), 0), grey);
  EXPECT_EQ(PlaneOf(back->GetLayerAtIndex(0)->GetImage(), 1), alpha);
}

}  // namespace

namespace {

TEST(PSDWriter, ThumbnailIsKeptAsEightBitRGBWithoutAddTransparency) {
  QVRef<CImageDoc> doc(MakeLayeredDoc(40, 30, 8, 1));
  QVImageRef rgb = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 40, 30}, 8, 3, 2, 0, kQVImageDataSourceMemory, &rgb), 0);
  QVImageFill(rgb, 0x80);
  doc->SetCompositeImage(rgb);
  QVImageRelease(rgb);
  int err = 0;
  std::vector<uint8_t> b = WritePSDBytes(doc.get(), kQVImageFormatPSD, &err);
  ASSERT_EQ(err, 0);
  // One file is read twice, so a difference in the plane count can come only from the reader's
  // setting.
  for (bool addTransparency : {false, true}) {
    QVStreamRef s = PSDStreamOver(b);
    QVRef<PSDDoc> reader(new PSDDoc());
    // Both settings go in before CreateDoc, which does the reading.
    reader->fReadThumbnail = true;
    reader->fAddTransparency = addTransparency;
    CImageDoc* back = nullptr;
    ASSERT_EQ(reader->CreateDoc(s, false, &back), 0);
    QVStreamRelease(s);
    QVRef<CImageDoc> hold(back);
    ASSERT_NE(back->GetThumbnail(), nullptr) << addTransparency;
    // Three colour planes, and a fourth for transparency when it is asked for.
    EXPECT_EQ(QVImageGetNumPlanes(back->GetThumbnail()), addTransparency ? 4 : 3);
    EXPECT_EQ(QVImageGetDepth(back->GetThumbnail()), 8);
  }
}

}  // namespace
