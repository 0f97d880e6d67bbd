// The layered-file reader on small files built for one rule or fault each: header limits,
// channel ids, rectangles, sizes from the file, groups and blend keys, composite channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CImageFormat.h"
#include "CImageFormatJPEG2000.h"
#include "PSDFixture.h"
#include "PSDLayerRec.h"
#include "PSDSupport.h"
#include "QVImage.h"
#include "QVImageLimits.h"
#include "QVMetaData.h"
#include "QVStructureLimits.h"

namespace {

// Fills channel id with base + id over the default 4 x 2 rectangle, so a sample's value tells
// which layer and channel it came from. A test that changes the rectangle to another size of
// pixels has to replace the channels as well.
PSDLayerSpec RGBLayer(uint8_t base, bool transparency = true) {
  PSDLayerSpec layer;
  for (int16_t id = 0; id < 3; ++id) layer.channels.push_back({id, RawChannel(4, 2, uint8_t(base + id))});
  if (transparency) layer.channels.push_back({-1, RawChannel(4, 2, 0xFF)});
  return layer;
}

// The result of one read; doc is empty when no document was made.
struct Read {
  int err = 0;
  QVRef<CImageDoc> doc;
};

Read ReadSpec(const PSDFileSpec& spec, int32_t threads = 1) {
  Read r;
  CImageDoc* doc = nullptr;
  r.err = ReadPSDBytes(BuildPSD(spec), &doc, threads);
  // The reference returned by the reader is handed to the QVRef, so tests using ReadSpec release
  // nothing themselves.
  r.doc = QVRef<CImageDoc>(doc);
  return r;
}

TEST(PSDReader, HeaderLimits) {
  struct Case {
    const char* what;
    PSDFileSpec spec;
    int err;
  };
  // Starts from the default valid file and applies one change, so a case's result can be put down
  // to that change.
  auto with = [](auto change) {
    PSDFileSpec spec;
    change(spec);
    return spec;
  };
  // A height of 1 keeps the 30001-wide files small while the width still crosses the version 1
  // limit. Two kinds of refusal are told apart: -1 for a header that breaks the layout, and
  // kQVResultUnsupportedFormat for depths or modes that are recognised but not read. Colour mode
  // data is refused in indexed and duotone files but skipped in RGB ones.
  Case cases[] = {
      {"plain", PSDFileSpec{}, 0},
      {"version 1, 30001 wide", with([](PSDFileSpec& s) { s.width = 30001, s.height = 1; }), -1},
      {"version 2, 30001 wide", with([](PSDFileSpec& s) { s.version = 2, s.width = 30001, s.height = 1; }), 0},
      {"57 channels", with([](PSDFileSpec& s) { s.channels = 57; }), -1},
      {"depth 1", with([](PSDFileSpec& s) { s.depth = 1; }), kQVResultUnsupportedFormat},
      {"depth 12", with([](PSDFileSpec& s) { s.depth = 12; }), -1},
      {"depth 32, RGB", with([](PSDFileSpec& s) { s.depth = 32; }), 0},
      {"depth 32, grey", with([](PSDFileSpec& s) { s.depth = 32, s.mode = 1, s.channels = 1; }), kQVResultUnsupportedFormat},
      {"colour mode data of an indexed file",
       with([](PSDFileSpec& s) { s.mode = 2, s.channels = 1, s.modeData = std::vector<uint8_t>(768, 0); }), -1},
      {"colour mode data of a duotone file",
       with([](PSDFileSpec& s) { s.mode = 8, s.channels = 1, s.modeData = std::vector<uint8_t>(20, 0); }), -1},
      {"colour mode data of an RGB file (toning settings)",
       with([](PSDFileSpec& s) { s.modeData = std::vector<uint8_t>(74, 7); }), 0},
      {"version 3", with([](PSDFileSpec& s) { s.version = 3; }), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSpec(c.spec).err, c.err) << c.what;
}

TEST(PSDReader, ThirtyTwoBitFileIsReadAsItsFloatingPointComposite) {
  // The layers of a 32-bit file are not kept: the document is its composite, 32-bit RGB, with the
  // samples as the file stores them (big-endian floats).
  PSDFileSpec spec;
  spec.depth = 32;
  spec.modeData = std::vector<uint8_t>(74, 0);
  // This layer's channels hold one byte per sample, 8 bytes where a 32-bit plane would need 32.
  // The read still succeeds, because the layer is not decoded.
  spec.layers = {RGBLayer(1)};
  BEBytes composite;
  composite.u16(0);
  // 1.5 lies above the usual white of 1.0, so clamping the samples would fail the comparison
  // below.
  const float values[3] = {0.25f, 1.5f, 0.0f};
  for (float value : values) {
    uint32_t bits;
    // The float's bits are copied unchanged and then written high byte first; 1.5 goes out as 3F
    // C0 00 00.
    std::memcpy(&bits, &value, 4);
    for (uint32_t i = 0; i < spec.width * spec.height; ++i) composite.u32(bits);
  }
  spec.composite = composite.b;
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  // Status 1 marks a document read as its composite, with the layers left behind; a file kept with
  // its layers has status 2.
  EXPECT_EQ(r.doc->fStatus, 1);
  EXPECT_EQ(r.doc->GetLayerCount(), 0);
  EXPECT_EQ(r.doc->GetDepth(), 32);
  EXPECT_EQ(r.doc->fOriginalDepth, 32);
  QVImageRef image = r.doc->GetCompositeImage();
  ASSERT_TRUE(image);
  ASSERT_EQ(QVImageGetDepth(image), 32);
  for (int32_t plane = 0; plane < 3; ++plane) {
    // The filler -1 differs from the three expected values, so a sample that is not written shows
    // up.
    std::vector<float> read(spec.width * spec.height, -1.0f);
    ASSERT_EQ(QVImageRead2(image, {0, 0, int32_t(spec.width), int32_t(spec.height)}, plane, plane, read.data(),
                           int64_t(spec.width) * 4, 0),
              0);
    EXPECT_EQ(read, std::vector<float>(read.size(), values[plane])) << "plane " << plane;
  }
}

TEST(PSDReader, HugePSBHeaderIsRefusedBeforeAnythingIsAllocated) {
  // 60 bytes: a PSB header asking for 300000 x 300000 pixels of 56 channels, and nothing more.
  BEBytes header;
  // Both sides and the channel count are at the largest values version 2 accepts, so the header
  // passes the plain limits. At 16 bits the planes would need 300000 x 300000 x 56 x 2 bytes,
  // about 10 terabytes.
  header.text("8BPS").u16(2).bytes(std::vector<uint8_t>(6, 0)).u16(56).u32(300000).u32(300000).u16(16).u16(3);
  header.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u16(0);
  ASSERT_EQ(header.b.size(), 60u);
  CImageDoc* doc = nullptr;
  EXPECT_NE(ReadPSDBytes(header.b, &doc), 0);
  EXPECT_EQ(doc, nullptr);
  BEBytes tooWide = header;
  // Signature, version, reserved bytes, channel count and height take 18 bytes, so the width lies
  // at 18 to 21. 0x000493E1 is 300001, one past the limit, and this time the exact layout error is
  // expected.
  tooWide.b[18] = 0x00, tooWide.b[19] = 0x04, tooWide.b[20] = 0x93, tooWide.b[21] = 0xE1;  // 300001 wide
  EXPECT_EQ(ReadPSDBytes(tooWide.b, &doc), -1);
}

TEST(PSDReader, LayersComeInReverseFileOrderWithTheirFields) {
  PSDFileSpec spec;
  spec.layers = {RGBLayer(10), RGBLayer(20)};
  spec.layers[0].name = "bottom";
  spec.layers[1].name = "top";
  spec.layers[1].opacity = 128;
  // Bit 0x02 hides the layer, so fVisible is expected to be 0 below.
  spec.layers[1].flags = 0x02;
  spec.layers[1].blend = "mul ";
  spec.layers[1].top = 1, spec.layers[1].left = 2, spec.layers[1].bottom = 2, spec.layers[1].right = 3;
  // The rectangle is now 1 x 1, so the channels are replaced by single samples to match. There is
  // no transparency channel in this layer.
  spec.layers[1].channels = {{0, RawChannel(1, 1, 20)}, {1, RawChannel(1, 1, 21)}, {2, RawChannel(1, 1, 22)}};
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.doc->GetLayerCount(), 2);
  EXPECT_EQ(r.doc->fStatus, 2);
  // The file lists layers from the bottom up and the document from the top down, so index 0 is the
  // last record.
  CImageLayer* top = r.doc->GetLayerAtIndex(0);
  CImageLayer* bottom = r.doc->GetLayerAtIndex(1);
  EXPECT_TRUE(CFEqual(top->GetName(), CFSTR("top")));
  EXPECT_TRUE(CFEqual(bottom->GetName(), CFSTR("bottom")));
  EXPECT_EQ(top->fOpacity, 128);
  EXPECT_EQ(top->fVisible, 0);
  // The four-character key is kept as it stands, including the trailing space.
  EXPECT_EQ(top->fBlend, int32_t(PSDKey("mul ")));
  _QVRect bounds = top->GetBounds();
  EXPECT_EQ(bounds.x, 2);
  EXPECT_EQ(bounds.y, 1);
  EXPECT_EQ(bounds.width, 1);
  EXPECT_EQ(bounds.height, 1);
  EXPECT_EQ(PlaneOf(bottom->GetImage(), 1), std::vector<uint8_t>(8, 11));
  EXPECT_EQ(PlaneOf(bottom->GetImage(), 3), std::vector<uint8_t>(8, 0xFF));
  EXPECT_EQ(PlaneOf(top->GetImage(), 2), std::vector<uint8_t>(1, 22));
  EXPECT_EQ(r.doc->GetTargetLayer(), top);  // no target resource: layer 0
}

TEST(PSDReader, UnknownAndRepeatedChannelIdsAreSkippedByTheirLength) {
  PSDFileSpec spec;
  PSDLayerSpec layer = RGBLayer(10, false);
  // Id 7 has no plane in RGB, -3 is the real user mask, and a second id 1 repeats one.
  layer.channels.insert(layer.channels.begin(), {7, RawChannel(4, 2, 0x77)});
  layer.channels.push_back({-3, RawChannel(4, 2, 0x33)});
  layer.channels.push_back({1, RawChannel(4, 2, 0x99)});
  // This channel comes after two skipped ones. Unless the reader moves on by their recorded
  // lengths, plane 3 would be filled from the wrong bytes.
  layer.channels.push_back({-1, RawChannel(4, 2, 0xAB)});
  spec.layers = {layer};
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.doc->GetLayerCount(), 1);
  QVImageRef image = r.doc->GetLayerAtIndex(0)->GetImage();
  EXPECT_EQ(PlaneOf(image, 0), std::vector<uint8_t>(8, 10));
  // The first channel with id 1 wins: its samples are 10 + 1 = 11, and the later 0x99 is ignored.
  EXPECT_EQ(PlaneOf(image, 1), std::vector<uint8_t>(8, 11));
  EXPECT_EQ(PlaneOf(image, 3), std::vector<uint8_t>(8, 0xAB));  // read from its own position
}

TEST(PSDReader, BadRectanglesAndChannelCountsAreRefused) {
  // Sides that cross (bottom above top) place no pixels: the record is not a layer and the
  // file is read as its composite, nothing allocated for the record.
  PSDFileSpec crossed;
  crossed.layers = {RGBLayer(1)};
  // The height becomes 1 - 2 = -1.
  crossed.layers[0].top = 2, crossed.layers[0].bottom = 1;
  Read r = ReadSpec(crossed);
  ASSERT_EQ(r.err, 0);
  EXPECT_EQ(r.doc->fStatus, 1);
  EXPECT_EQ(r.doc->GetLayerCount(), 0);
  EXPECT_NE(r.doc->GetCompositeImage(), nullptr);
  // A side longer than the layout allows is a layout error.
  PSDFileSpec wide;
  wide.layers = {RGBLayer(1)};
  // One more than the longest side version 1 allows, the same limit as for the canvas.
  wide.layers[0].right = 30001;
  EXPECT_EQ(ReadSpec(wide).err, -1);

  PSDFileSpec tooMany;
  PSDLayerSpec layer;
  // An empty rectangle needs no samples, so a channel is just its two-byte compression field and
  // the channel count is all that can fail.
  layer.top = layer.left = layer.bottom = layer.right = 0;
  for (int i = 0; i < 57; ++i) layer.channels.push_back({0, {0, 0}});
  tooMany.layers = {layer};
  EXPECT_EQ(ReadSpec(tooMany).err, -1);
  // 56 channels are accepted even though they all repeat id 0, since repeats are skipped.
  tooMany.layers[0].channels.resize(56);
  EXPECT_EQ(ReadSpec(tooMany).err, 0);
}

TEST(PSDReader, ZipChannelOfAHugeRectangleIsRefusedBeforeInflating) {
  PSDFileSpec spec;
  PSDLayerSpec layer;
  layer.top = 0, layer.left = 0, layer.bottom = 50000, layer.right = 50000;
  layer.channels = {{0, {0, 2, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}}};
  spec.layers = {layer};
  Read r = ReadSpec(spec);
  EXPECT_NE(r.err, 0);
  EXPECT_FALSE(r.doc);
}

TEST(PSDReader, ZipAndRleMustMatchTheirPlanes) {
  // A ZIP channel whose data inflates to fewer bytes than the plane, and RLE counts that
  // claim more bytes than the channel holds.
  PSDFileSpec zip;
  zip.layers = {RGBLayer(1, false)};
  // The plane needs 4 x 2 = 8 bytes. A short result is an error here, whereas a short RLE row only
  // marks the document damaged.
  zip.layers[0].channels[0].data = {0, 2, 0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};
  EXPECT_EQ(ReadSpec(zip).err, -1);
  PSDFileSpec rle;
  rle.layers = {RGBLayer(1, false)};
  // After the compression field come two row counts, 40 and 2, but only four bytes of packed data
  // follow them.
  rle.layers[0].channels[0].data = {0, 1, 0, 40, 0, 2, 0xFD, 1, 0xFD, 1};
  EXPECT_EQ(ReadSpec(rle).err, -1);
  // Now the counts are 2 and 2, matching the data. 0xFD repeats the next byte 257 - 253 = 4 times,
  // a full row of 7s and then one of 8s.
  rle.layers[0].channels[0].data = {0, 1, 0, 2, 0, 2, 0xFD, 7, 0xFD, 8};
  Read good = ReadSpec(rle);
  ASSERT_EQ(good.err, 0);
  EXPECT_EQ(PlaneOf(good.doc->GetLayerAtIndex(0)->GetImage(), 0), (std::vector<uint8_t>{7, 7, 7, 7, 8, 8, 8, 8}));
}

// Layer rows of 4 bytes whose packets unpack to more (128 bytes) or fewer bytes than the row:
// the read keeps what fits and marks the document damaged, on one thread or several.
TEST(PSDReader, RleRowsThatDoNotUnpackToTheirRowMarkTheDocumentDamaged) {
  struct Case {
    const char* what;
    // The row counts agree with the channel's length in all three cases, so only unpacking can
    // reveal the mismatch. 0x81 yields 128 bytes and 0xFF yields 2, where the row holds 4.
    std::vector<uint8_t> data;
    int32_t damage;
  } cases[] = {
      {"rows that unpack to their 4 bytes", {0, 1, 0, 2, 0, 2, 0xFD, 7, 0xFD, 8}, 0},
      {"rows that unpack to 128 bytes", {0, 1, 0, 2, 0, 2, 0x81, 7, 0x81, 8}, kQVDocErrDamaged},
      {"rows that unpack to 2 bytes", {0, 1, 0, 2, 0, 2, 0xFF, 7, 0xFF, 8}, kQVDocErrDamaged},
  };
  for (const Case& c : cases) {
    for (int32_t threads : {1, 4}) {
      PSDFileSpec spec;
      spec.layers = {RGBLayer(1, false)};
      spec.layers[0].channels[1].data = c.data;
      Read r = ReadSpec(spec, threads);
      // Damage does not fail the read: the error is 0 and the layers are kept, so a caller learns
      // of it only from fReadDamage.
      ASSERT_EQ(r.err, 0) << c.what;
      EXPECT_EQ(r.doc->fReadDamage, c.damage) << c.what << ", " << threads << " threads";
      EXPECT_EQ(r.doc->fStatus, 2) << c.what;
    }
  }
}

TEST(PSDReader, GroupsBlendKeysAndNonPixelLayersLeaveTheComposite) {
  // Builds a tagged block with four bytes of data, the section type: in the cases below, 1 is a
  // group, 3 a divider and 0 an ordinary layer.
  auto groupBlock = [](uint32_t type) {
    BEBytes b;
    b.text("8BIMlsct").u32(4).u32(type);
    return b.b;
  };
  BEBytes typeBlock;
  typeBlock.text("8BIMTySh").u32(4).u32(0);
  struct Case {
    const char* what;
    std::string blend;
    uint8_t flags;
    std::vector<uint8_t> blocks;
    int32_t status;
  } cases[] = {
      {"plain", "norm", 0, {}, 2},
      {"group record, flags 0 and a real rectangle", "pass", 0, groupBlock(1), 1},
      {"divider", "norm", 0x02, groupBlock(3), 1},
      {"lsct type 0 is an ordinary layer", "norm", 0, groupBlock(0), 2},
      {"dissolve", "diss", 0, {}, 1},
      {"type layer", "norm", 0, typeBlock.b, 1},
      {"pixels irrelevant to the appearance", "norm", 0x18, {}, 1},
  };
  for (const Case& c : cases) {
    PSDFileSpec spec;
    // Only the upper record is altered. One record that cannot be kept as plain pixels is enough
    // to drop both layers and fall back to the composite.
    spec.layers = {RGBLayer(1), RGBLayer(5)};
    spec.layers[1].blend = c.blend;
    spec.layers[1].flags = c.flags;
    spec.layers[1].blocks = c.blocks;
    Read r = ReadSpec(spec);
    ASSERT_EQ(r.err, 0) << c.what;
    EXPECT_EQ(r.doc->fStatus, c.status) << c.what;
    EXPECT_EQ(r.doc->GetLayerCount(), c.status == 2 ? 2 : 0) << c.what;
    ASSERT_TRUE(r.doc->GetCompositeImage() || c.status == 2) << c.what;
    if (c.status == 1) {
      // The fixture fills composite plane n with 0x40 + n, so 0x41 proves that plane 1 came from
      // the composite; the layers hold 2 and 6 there.
      EXPECT_EQ(PlaneOf(r.doc->GetCompositeImage(), 1), std::vector<uint8_t>(8, 0x41)) << c.what;
    }
  }
}

TEST(PSDReader, EmptyRectangleIsATransparentLayerOverTheDocument) {
  PSDFileSpec spec;
  PSDLayerSpec empty;
  empty.top = empty.left = empty.bottom = empty.right = 0;
  // With no area, a channel carries only its compression field. The record has a transparency
  // channel, which the layer must still report.
  empty.channels = {{0, {0, 0}}, {1, {0, 0}}, {2, {0, 0}}, {-1, {0, 0}}};
  spec.layers = {RGBLayer(1), empty};
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.doc->GetLayerCount(), 2);
  CImageLayer* layer = r.doc->GetLayerAtIndex(0);
  // The rectangle in the file is 0 x 0; the document gives the layer the canvas's bounds instead.
  EXPECT_EQ(layer->GetBounds().width, 4);
  EXPECT_EQ(layer->GetBounds().height, 2);
  EXPECT_TRUE(layer->HasTransparency());
  // It holds no pixels, so it takes no image; written again, its record is empty once more.
  EXPECT_EQ(layer->GetImage(), nullptr);
  // Starts at a non-zero value, so the check fails if the writer leaves the error unset.
  int err = 1;
  const std::vector<uint8_t> written = WritePSDBytes(r.doc.get(), kQVImageFormatPSD, &err);
  ASSERT_EQ(err, 0);
  CImageDoc* again = nullptr;
  ASSERT_EQ(ReadPSDBytes(written, &again), 0);
  // Takes the reference before the next assertion, which may return early, so the document is
  // released in either case.
  QVRef<CImageDoc> held(again);
  ASSERT_EQ(again->GetLayerCount(), 2);
  EXPECT_EQ(again->GetLayerAtIndex(0)->GetBounds().width, 4);
  EXPECT_EQ(again->GetLayerAtIndex(0)->GetImage(), nullptr);
  EXPECT_EQ(PlaneOf(again->GetLayerAtIndex(1)->GetImage(), 0), std::vector<uint8_t>(8, 1));
}

TEST(PSDReader, ManyEmptyLayersCostNoImagesAndTheCountIsBounded) {
  PSDLayerSpec empty;
  empty.top = empty.left = empty.bottom = empty.right = 0;
  empty.channels = {{0, {0, 0}}, {1, {0, 0}}, {2, {0, 0}}, {-1, {0, 0}}};
  struct Case {
    const char* what;
    int layers;
    // On the 2000 x 2000 canvas an image per layer would take 2000 x 2000 x 4 = 16 million bytes
    // for each of them, which is what leaving the image null avoids.
    uint32_t side;
    int status;  // 2 layered, 1 read as its composite
  } cases[] = {
      {"the bound's count of empty layers over a large canvas", kQVPSDMaxLayers, 2000, 2},
      {"20,000 empty layers", 20000, 64, 1},
  };
  for (const Case& c : cases) {
    PSDFileSpec spec;
    spec.width = spec.height = c.side;
    spec.layers.assign(size_t(c.layers), empty);
    // The count is a signed 16-bit field, so it is capped at 32767 before the cast; 20,000 fits
    // unchanged.
    spec.layerCount = int16_t(std::min(c.layers, 32767));
    Read r = ReadSpec(spec);
    // Too many layers is not an error: past the bound the file still opens, as its composite.
    ASSERT_EQ(r.err, 0) << c.what;
    EXPECT_EQ(r.doc->fStatus, c.status) << c.what;
    EXPECT_EQ(r.doc->GetLayerCount(), c.status == 2 ? c.layers : 0) << c.what;
    for (int32_t i = 0; i < r.doc->GetLayerCount(); ++i)
      ASSERT_EQ(r.doc->GetLayerAtIndex(i)->GetImage(), nullptr) << c.what;
  }
}

// 400 layers of 100 x 100: each holds a tile of its own size (112 x 112), not one of 512 x 512,
// and what the layers hold outside their paged pixels is checked against the image budget before
// their pixels are read: a budget too small for it reads the file as its composite.
TEST(PSDReader, SmallLayersHoldTheirPixelsAndTheirCountMeetsTheBudget) {
  PSDFileSpec spec;
  spec.width = spec.height = 1000;
  for (int i = 0; i < 400; ++i) {
    PSDLayerSpec layer;
    // The layers stand in rows of 40, 20 pixels apart across and 90 down. The last one, number
    // 399, spans 780 to 880 by 810 to 910, so the whole stack fits the canvas.
    layer.top = (i / 40) * 90;
    layer.left = (i % 40) * 20;
    layer.bottom = layer.top + 100;
    layer.right = layer.left + 100;
    // The sample value is i + id cut to 8 bits, so record 392 has 393 - 256 = 137 in plane 1.
    for (int16_t id = -1; id < 3; ++id) layer.channels.push_back({id, RawChannel(100, 100, uint8_t(i + id))});
    spec.layers.push_back(layer);
  }
  const std::vector<uint8_t> bytes = BuildPSD(spec);
  // Taken before the read, so the later difference leaves out memory that was already in use.
  const int64_t before = QVImageGetCacheMemUsed();
  CImageDoc* doc = nullptr;
  ASSERT_EQ(ReadPSDBytes(bytes, &doc), 0);
  QVRef<CImageDoc> layered(doc);
  EXPECT_EQ(layered->fStatus, 2);
  ASSERT_EQ(layered->GetLayerCount(), 400);
  // The stack's top is the file's last record: layer 7 from the top holds record 392's samples.
  EXPECT_EQ(PlaneOf(layered->GetLayerAtIndex(7)->GetImage(), 1), std::vector<uint8_t>(100 * 100, uint8_t(392 + 1)));
  // The bound is 400 x 112 x 112 x 4, about 20 million bytes. Tiles of 512 x 512 would take about
  // 419 million.
  EXPECT_LE(QVImageGetCacheMemUsed() - before, 400 * 112 * 112 * 4) << "a tile of its own size for each layer";
  // Releases the first document before the budget is lowered, so its memory is gone when the
  // second read is measured against the limit.
  layered = QVRef<CImageDoc>();

  const int64_t budget = QVImageGetCacheMem();
  // 1 << 20 is 1,048,576 bytes, about 2,600 for each layer.
  QVImageSetCacheMemAbsolute(1 << 20);  // less than 400 layers' records take
  doc = nullptr;
  const int err = ReadPSDBytes(bytes, &doc);
  // The budget is not tied to a document, so it is put back before the assertion below; a failed
  // read would otherwise leave the tiny budget in place for later tests.
  QVImageSetCacheMemAbsolute(double(budget));
  ASSERT_EQ(err, 0);
  QVRef<CImageDoc> composite(doc);
  EXPECT_EQ(composite->fStatus, 1);
  EXPECT_EQ(composite->GetLayerCount(), 0);
}

TEST(PSDReader, ExtraLengthZeroMeansNoMaskNameOrBlocks) {
  PSDFileSpec spec;
  spec.layers = {RGBLayer(3)};
  // The fixture then writes an extra length of 0 and drops the spec's name "L". The layer is
  // expected to have an empty name rather than none.
  spec.layers[0].noExtra = true;
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.doc->GetLayerCount(), 1);
  EXPECT_EQ(CFStringGetLength(r.doc->GetLayerAtIndex(0)->GetName()), 0);
  EXPECT_EQ(r.doc->GetLayerAtIndex(0)->GetLayerMask(), nullptr);
}

TEST(PSDReader, UserMaskAndUnicodeName) {
  PSDFileSpec spec;
  spec.layers = {RGBLayer(3)};
  BEBytes mask;
  // The order is top, left, bottom, right, then the default colour 0 and the flags, where 0x04
  // means inverted. Two bytes of padding make 20.
  mask.i32(0).i32(1).i32(2).i32(3).u8(0).u8(0x04).u16(0);  // 2 x 2 at (1, 0), inverted
  spec.layers[0].mask = mask.b;
  // The mask channel has the size of the mask's own rectangle, 2 x 2, not of the 4 x 2 layer.
  spec.layers[0].channels.push_back({-2, RawChannel(2, 2, 0x80)});
  BEBytes luni;
  luni.text("8BIMluni").u32(12).utf16("Nom").u16(0);
  spec.layers[0].blocks = luni.b;
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  CImageLayer* layer = r.doc->GetLayerAtIndex(0);
  // The record also has the Pascal name "L"; the Unicode block takes precedence.
  EXPECT_TRUE(CFEqual(layer->GetName(), CFSTR("Nom")));
  CImageMask* m = layer->GetLayerMask();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->GetInverted());
  // The mask lies over the layer's rectangle now: inside its own rectangle 0x80, outside the
  // default colour 0.
  EXPECT_EQ(PlaneOf(m->GetImage(), 0), (std::vector<uint8_t>{0, 0x80, 0x80, 0, 0, 0x80, 0x80, 0}));
}

TEST(PSDReader, JPEG2000ChannelIsDecodedIntoTheColourPlanes) {
  // Channel 0 carries the colour planes as one bare codestream; channels 1 and 2 carry nothing
  // and the transparency channel is read from its own position after it.
  QVImageRef source = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4, 2}, 8, 3, 2, 0, kQVImageDataSourceTiled, &source), 0);
  for (int32_t plane = 0; plane < 3; ++plane) {
    std::vector<uint8_t> samples(8);
    // The value depends on both plane and pixel, so swapped planes or shifted samples are noticed.
    for (size_t k = 0; k < samples.size(); ++k) samples[k] = uint8_t(plane * 60 + k * 9);
    QVImageWrite2(source, {0, 0, 4, 2}, plane, plane, samples.data(), 4, 0);
  }
  CFDataRef codestream = nullptr;
  ASSERT_EQ(CImageFormatJPEG2000::EncodeImage(source, 100, &codestream), 0);
  // The compression field is 202, and the codestream follows directly with no length of its own.
  std::vector<uint8_t> channel0{0, 202};
  for (uint8_t b : BytesOf(codestream)) channel0.push_back(b);
  CFRelease(codestream);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    bool reads;
  } cases[] = {
      {"a codestream", channel0, true},
      {"the codestream cut short", std::vector<uint8_t>(channel0.begin(), channel0.begin() + 20), false},
      {"no codestream", {0, 202, 0xFF, 0x4F, 0xFF, 0x51, 1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    PSDFileSpec spec;
    spec.layers = {RGBLayer(9)};
    spec.layers[0].channels[0].data = c.data;
    // These channels have length 0, without even a compression field. That is accepted here
    // because channel 0 supplies their planes.
    spec.layers[0].channels[1].data.clear();
    spec.layers[0].channels[2].data.clear();
    // Replaces the opaque 0xFF, so plane 3 can be told from a plane that was merely filled as
    // opaque.
    spec.layers[0].channels[3].data = RawChannel(4, 2, 0x77);
    Read r = ReadSpec(spec);
    if (!c.reads) {
      // Only failure as such is required; the exact code is left open.
      EXPECT_NE(r.err, 0) << c.what;
      continue;
    }
    ASSERT_EQ(r.err, 0) << c.what;
    QVImageRef image = r.doc->GetLayerAtIndex(0)->GetImage();
    for (int32_t plane = 0; plane < 3; ++plane) EXPECT_EQ(PlaneOf(image, plane), PlaneOf(source, plane)) << plane;
    EXPECT_EQ(PlaneOf(image, 3), std::vector<uint8_t>(8, 0x77));
  }
  QVImageRelease(source);
}

TEST(PSDReader, CompositeChannelsByAlphaNames) {
  // Packs the names one after another into resource 1045. An empty list still writes the resource,
  // with no data in it.
  auto names = [](std::vector<std::string> list) {
    BEBytes data;
    for (const std::string& n : list) data.utf16(n);
    BEBytes resources;
    resources.resource(1045, data.b);
    return resources;
  };
  // The names describe the channels after the three colours. With no names a fourth channel counts
  // as transparency. In the five-channel case "Transparency" is the second name, so the last
  // channel becomes plane 3 and "Alpha 1" is dropped. An ordinary alpha alone leaves three planes.
  // The two cases that drop a channel have status 1, and the others have 2 although the file has
  // no layers.
  struct Case {
    uint16_t channels;
    std::vector<std::string> alphaNames;
    int32_t planes, transparency, status;
  } cases[] = {
      {3, {}, 3, 0, 2},
      {4, {}, 4, 1, 2},
      {5, {"Alpha 1", "Transparency"}, 4, 1, 1},
      {4, {"Alpha 1"}, 3, 0, 1},
  };
  for (const Case& c : cases) {
    PSDFileSpec spec;
    spec.channels = c.channels;
    spec.resources = names(c.alphaNames);
    Read r = ReadSpec(spec);
    ASSERT_EQ(r.err, 0);
    QVImageRef composite = r.doc->GetCompositeImage();
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(QVImageGetNumPlanes(composite), c.planes) << c.channels;
    EXPECT_EQ(QVImageGetTransparency(composite), c.transparency) << c.channels;
    EXPECT_EQ(r.doc->fStatus, c.status) << c.channels;
  }
  // With add transparency an opaque RGB composite gets a fourth plane, opaque.
  CImageDoc* doc = nullptr;
  ASSERT_EQ(ReadPSDBytes(BuildPSD(PSDFileSpec{}), &doc, 1, true), 0);
  EXPECT_EQ(QVImageGetNumPlanes(doc->GetCompositeImage()), 4);
  EXPECT_EQ(PlaneOf(doc->GetCompositeImage(), 3), std::vector<uint8_t>(8, 0xFF));
  // This document was never given to a QVRef, so its reference is released by hand.
  doc->Release();
}

TEST(PSDReader, CMYKKeepsTheDigestButNotTheMetadataBlocks) {
  PSDFileSpec spec;
  spec.mode = 4;
  spec.channels = 4;
  // Resource 1061 holds the digest and 1060 the XMP packet. Both are present in the file, so the
  // null XMP below means it was dropped on reading, not that it was absent.
  spec.resources.resource(1061, std::vector<uint8_t>(16, 0x5D));
  spec.resources.resource(1060, std::vector<uint8_t>{'<', 'x', '/', '>'});
  // The fixture's first composite plane is 0x40, so the document is expected to hold its
  // complement, 0xBF.
  Read r = ReadSpec(spec);
  ASSERT_EQ(r.err, 0);
  QVMetaDataRef meta = reinterpret_cast<QVMetaDataRef>(r.doc->GetMetaData());
  EXPECT_EQ(BytesOf(QVMetaDataGetIptcDigest(meta)), std::vector<uint8_t>(16, 0x5D));
  EXPECT_EQ(QVMetaDataGetRawXMP(meta), nullptr);
  // Documents hold CMYK as the complement of the file's samples.
  EXPECT_EQ(PlaneOf(r.doc->GetCompositeImage(), 0), std::vector<uint8_t>(8, uint8_t(~0x40)));
}

}  // namespace
