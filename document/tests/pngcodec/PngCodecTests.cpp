// The PNG reader and writer: load options and bit depths, palettes with transparency and bad
// indexes, headers beyond the limits, cut and wrong files, densities, metadata-only reads,
// gray with alpha and embedded profiles.
#include <gtest/gtest.h>

#include <CoreFoundation/CFData.h>

#include <algorithm>

#include "CImageFormatPNG.h"
#include "CodecTestSupport.h"
#include "QVColorProfile.h"
#include "QVDoc.h"

using codectest::Bytes;
using codectest::LayerSamples;
using codectest::Shell;

namespace {

class PngCodec : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder.path + "/" + name; }
  // A PNG made by a few lines of Python: IHDR, optional PLTE, tRNS and pHYs, then the rows.
  std::string Handmade(const std::string& name, const std::string& body) const {
    const std::string file = Path(name);
    const std::string script = Path(name + ".py");
    std::string text =
        "import struct, zlib\n"
        "def chunk(kind, data):\n"
        "    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))\n"
        "out = b'\\x89PNG\\r\\n\\x1a\\n'\n" +
        body + "open('" + file + "', 'wb').write(out)\n";
    folder.Write(name + ".py", Bytes(text.begin(), text.end()));
    EXPECT_EQ(Shell("/usr/bin/python3 '" + script + "'"), 0);
    return file;
  }
  DocTempFolder folder;
};

TEST_F(PngCodec, SixteenBitSamplesRoundTripAndEightBitFilesReadAs16AreWrittenAs8) {
  const std::string deep = Path("deep.png"), flat = Path("flat.png");
  Shell("convert -size 17x11 plasma:fractal -seed 2 -depth 16 PNG48:'" + deep + "'");
  Shell("convert -size 17x11 plasma:fractal -seed 2 -depth 8 PNG24:'" + flat + "'");
  struct Case {
    std::string file;
    bool load16;
    int fileDepth;
  } cases[] = {{deep, false, 16}, {flat, true, 8}, {flat, false, 8}};
  for (const Case& c : cases) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fLoad16Bit = c.load16;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(c.file, &doc, options.get()), 0) << c.file;
    EXPECT_EQ(doc->GetDepth(), c.load16 ? 16 : c.fileDepth);
    const Bytes samples = LayerSamples(doc.get());
    if (c.load16) {
      for (size_t i = 0; i + 1 < samples.size(); i += 2) ASSERT_EQ(samples[i], samples[i + 1]);  // times 257
    }
    const std::string out = Path("out.png");
    ASSERT_EQ(codectest::WriteFile<CImageFormatPNG>(doc.get(), out), 0);
    const Bytes written = DocFileBytes(out);
    ASSERT_GT(written.size(), 33u);
    EXPECT_EQ(written[24], c.fileDepth);  // IHDR bit depth
    EXPECT_EQ(written[25], 6);            // RGB with alpha: the reader adds an opaque alpha
    QVRef<CImageDoc> back;
    ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(out, &back, options.get()), 0);
    EXPECT_EQ(LayerSamples(back.get()), samples);
  }
}

TEST_F(PngCodec, PaletteTransparencyIsKeptAndIndexesBeyondThePaletteReadAsOpaqueBlack) {
  // Two palette entries, the first half transparent; the row holds indexes 0, 1 and 5.
  const std::string file = Handmade("palette.png",
                                    "out += chunk(b'IHDR', struct.pack('>IIBBBBB', 3, 1, 8, 3, 0, 0, 0))\n"
                                    "out += chunk(b'PLTE', bytes([10, 20, 30, 200, 150, 100]))\n"
                                    "out += chunk(b'tRNS', bytes([128]))\n"
                                    "out += chunk(b'IDAT', zlib.compress(bytes([0, 0, 1, 5])))\n"
                                    "out += chunk(b'IEND', b'')\n");
  QVRef<CImageDoc> doc;
  ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc), 0);
  EXPECT_EQ(doc->GetColorSpaceType(), 2);
  EXPECT_EQ(LayerSamples(doc.get()), (Bytes{10, 20, 30, 128, 200, 150, 100, 255, 0, 0, 0, 255}));
}

TEST_F(PngCodec, HeadersBeyondTheLimitsAreRefusedBeforeAnyRowIsRead) {
  struct Case {
    const char* what;
    uint32_t width, height;
    int expected;
  } cases[] = {
      {"a side beyond the reader's limit", 1u << 30, 1, -1},
      {"more pixels than the process allows", 100000, 100000, 1002},
  };
  for (const Case& c : cases) {
    const std::string file =
        Handmade("huge.png", "out += chunk(b'IHDR', struct.pack('>IIBBBBB', " + std::to_string(c.width) + ", " +
                                 std::to_string(c.height) +
                                 ", 8, 2, 0, 0, 0))\n"
                                 "out += chunk(b'IDAT', zlib.compress(bytes(64)))\nout += chunk(b'IEND', b'')\n");
    QVRef<CImageDoc> doc;
    EXPECT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc), c.expected) << c.what;
    EXPECT_EQ(doc.get(), nullptr) << c.what;
  }
}

TEST_F(PngCodec, DensitiesAreReadPerInchAndWrittenPerMetre) {
  EXPECT_EQ(CImageFormatPNG::PixelsPerMetre(1, 300), 11811u);
  EXPECT_EQ(CImageFormatPNG::PixelsPerMetre(2, 100), 10000u);
  EXPECT_EQ(CImageFormatPNG::PixelsPerMetre(0, 300), 0u);
  struct Case {
    const char* what;
    std::string physChunk;
    double density;
  } cases[] = {
      {"no pHYs", "", 72},
      {"pHYs in metres", "out += chunk(b'pHYs', struct.pack('>IIB', 11811, 11811, 1))\n", 300},
      {"pHYs without unit", "out += chunk(b'pHYs', struct.pack('>IIB', 5000, 5000, 0))\n", 72},
  };
  for (const Case& c : cases) {
    const std::string file =
        Handmade("dense.png", "out += chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 1, 8, 0, 0, 0, 0))\n" + c.physChunk +
                                  "out += chunk(b'IDAT', zlib.compress(bytes([0, 1, 2])))\n"
                                  "out += chunk(b'IEND', b'')\n");
    QVRef<CImageFormatOptions> options(new CImageFormatOptions());
    options->fPreviewTypes = kQVPreviewMetaDataOnly;
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc, options.get()), 0) << c.what;
    EXPECT_EQ(doc->fDensityUnit, 1) << c.what;
    EXPECT_EQ(doc->fDensityX, c.density) << c.what;
    EXPECT_EQ(doc->fDensityY, c.density) << c.what;
    EXPECT_EQ(doc->GetLayerAtIndex(0), nullptr) << c.what;  // the metadata-only bit: no pixels
    EXPECT_EQ(doc->GetWidth(), 2) << c.what;
    EXPECT_TRUE(doc->GetColorProfile() != nullptr) << c.what;
  }
}

TEST_F(PngCodec, GrayWithTransparencyIsWrittenAsGrayWithAlpha) {
  const Bytes samples = codectest::Pattern(5 * 4 * 2);
  QVRef<CImageDoc> doc = codectest::MakeDoc(1, 8, 2, true, 5, 4, samples);
  const std::string out = Path("gray.png");
  ASSERT_EQ(codectest::WriteFile<CImageFormatPNG>(doc.get(), out), 0);
  const Bytes written = DocFileBytes(out);
  ASSERT_GT(written.size(), 33u);
  EXPECT_EQ(written[25], 4);
  EXPECT_EQ(Shell("pngcheck -q '" + out + "'"), 0);
  QVRef<CImageDoc> back;
  ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(out, &back), 0);
  EXPECT_EQ(LayerSamples(back.get()), samples);
}

// A file cut in its image data keeps the rows it holds and is marked damaged; one whose data is
// wrong (a flipped byte: a CRC or inflate error) fails, neither crashing.
TEST_F(PngCodec, ACutFileReadsAsDamagedAndAWrongOneFails) {
  const std::string good = Path("good.png");
  Shell("convert -size 40x30 plasma:fractal -seed 4 PNG24:'" + good + "'");
  const Bytes bytes = DocFileBytes(good);
  Bytes flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x55;  // inside the compressed rows: a CRC or inflate error
  QVRef<CImageDoc> whole;
  ASSERT_EQ(codectest::ReadMemory<CImageFormatPNG>(bytes, &whole), 0);
  EXPECT_EQ(QVDocGetReadDamage(reinterpret_cast<QVDocRef>(whole.get())), 0);
  {
    QVRef<CImageDoc> cut;
    // Cut halfway through the image data (the chunks before it hold metadata).
    const std::string text(bytes.begin(), bytes.end());
    const size_t idat = text.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const size_t length = size_t(bytes[idat - 4]) << 24 | size_t(bytes[idat - 3]) << 16 | size_t(bytes[idat - 2]) << 8 |
                          size_t(bytes[idat - 1]);
    const Bytes half(bytes.begin(), bytes.begin() + std::ptrdiff_t(idat + 4 + length / 2));
    ASSERT_EQ(codectest::ReadMemory<CImageFormatPNG>(half, &cut), 0);
    EXPECT_EQ(QVDocGetReadDamage(reinterpret_cast<QVDocRef>(cut.get())), kQVDocErrDamaged);
    const Bytes expected = LayerSamples(whole.get()), got = LayerSamples(cut.get());
    ASSERT_EQ(got.size(), expected.size());
    const size_t rowBytes = 40 * 4;
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + rowBytes, expected.begin())) << "the first row is the file's";
    EXPECT_NE(got, expected);
  }
  QVRef<CImageDoc> doc;
  EXPECT_EQ(codectest::ReadMemory<CImageFormatPNG>(flipped, &doc), -1);
  EXPECT_EQ(doc.get(), nullptr);
}

// An IDAT cut to 100 bytes, the rows of the image needing more: the file is long enough to pass
// the size check, its rows stop early, and what they hold is kept with the damage mark.
TEST_F(PngCodec, AnIdatCutShortOfItsRowsReadsAsDamaged) {
  const std::string file = Handmade(
      "cut64.png",
      "rows = b''.join(b'\\0' + bytes(((x % 6) * 40 + y * 13) & 255 for x in range(64 * 3)) for y in range(64))\n"
      "out += chunk(b'IHDR', struct.pack('>IIBBBBB', 64, 64, 8, 2, 0, 0, 0))\n"
      "whole = zlib.compress(rows)\n"
      "assert len(whole) > 100, len(whole)\n"
      "out += chunk(b'IDAT', whole[:100])\n"
      "out += chunk(b'IEND', b'')\n");
  QVRef<CImageDoc> doc;
  ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc), 0);
  EXPECT_EQ(QVDocGetReadDamage(reinterpret_cast<QVDocRef>(doc.get())), kQVDocErrDamaged);
  const Bytes samples = LayerSamples(doc.get());
  ASSERT_EQ(samples.size(), size_t{64} * 64 * 4);  // RGB and the opaque alpha the reader adds
  // About four rows are in the 100 bytes: the first is the file's, the last is empty.
  for (int x = 0; x < 64 * 3; ++x)
    EXPECT_EQ(samples[size_t(x / 3 * 4 + x % 3)], uint8_t((x % 6) * 40)) << "row 0, at " << x;
  EXPECT_EQ(std::count(samples.end() - 64 * 4, samples.end(), uint8_t(0)), 64 * 4) << "the last row is empty";
}

TEST_F(PngCodec, AnIdatCutTo100BytesIsRefused) {
  const std::string file =
      Handmade("cut.png",
               "rows = b''.join(b'\\0' + bytes((x * 7 + y) & 255 for x in range(256 * 3)) for y in range(256))\n"
               "out += chunk(b'IHDR', struct.pack('>IIBBBBB', 256, 256, 8, 2, 0, 0, 0))\n"
               "out += chunk(b'IDAT', zlib.compress(rows)[:100])\n"
               "out += chunk(b'IEND', b'')\n");
  QVRef<CImageDoc> doc;
  // Too short for its rows even at deflate's largest expansion: refused before the rows.
  EXPECT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc), kQVDocErrShortData);
  EXPECT_EQ(doc.get(), nullptr);
}

// A 30000 x 30000 header over a few bytes of rows: the metadata-only read answers from the
// header without touching the rows; a pixel read refuses the file before allocating them.
TEST_F(PngCodec, MetadataOnlyStopsBeforeThePixelsAndAShortFileIsRefused) {
  const std::string file = Handmade("claims.png",
                                    "out += chunk(b'IHDR', struct.pack('>IIBBBBB', 30000, 30000, 8, 0, 0, 0, 0))\n"
                                    "out += chunk(b'IDAT', zlib.compress(b'\\0' * 30001))\n"
                                    "out += chunk(b'IEND', b'')\n");
  QVRef<CImageFormatOptions> metaOnly(new CImageFormatOptions());
  metaOnly->fMetaDataOnly = 1;
  QVRef<CImageDoc> doc;
  ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc, metaOnly.get()), 0);
  EXPECT_EQ(doc->GetWidth(), 30000);
  EXPECT_EQ(doc->GetLayerAtIndex(0), nullptr);
  QVRef<CImageDoc> pixels;
  EXPECT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &pixels), kQVDocErrShortData);
  EXPECT_EQ(pixels.get(), nullptr);
}

}  // namespace

// The samples' colour space comes from the file: an iCCP profile of the samples' kind becomes the
// document's, one that does not fit or does not parse leaves them sRGB, and a profile the writer
// embedded reads back as the same profile.
TEST_F(PngCodec, AnEmbeddedProfileOfTheSamplesKindIsTheDocumentsProfile) {
  QVColorProfileRef wide = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto);
  ASSERT_TRUE(wide != nullptr);
  CFDataRef iccData = QVColorProfileCreateICCData(wide);
  ASSERT_TRUE(iccData != nullptr);
  const Bytes icc(CFDataGetBytePtr(iccData), CFDataGetBytePtr(iccData) + CFDataGetLength(iccData));
  CFRelease(iccData);
  const std::string iccFile = folder.Write("wide.icc", icc);
  struct Case {
    const char* what;
    int colorType;
    const char* profileBytes;  // Python for the bytes the iCCP chunk compresses; none when null
    QVColorProfileStandardProfile expected;
  } cases[] = {
      {"RGB with a ProPhoto profile", 2, "icc", kQVColorProfileStandardProPhoto},
      {"RGB without a profile", 2, nullptr, kQVColorProfileStandardSRGB},
      {"gray with an RGB profile", 0, "icc", kQVColorProfileStandardSRGB},
      {"RGB with a profile cut to 100 bytes", 2, "icc[:100]", kQVColorProfileStandardSRGB},
      {"RGB with a profile whose tags are garbled", 2, "icc[:128] + bytes(len(icc) - 128)",
       kQVColorProfileStandardSRGB},
  };
  for (const Case& c : cases) {
    const int channels = c.colorType == 2 ? 3 : 1;
    std::string body = "icc = open('" + iccFile + "', 'rb').read()\n" +
                       "out += chunk(b'IHDR', struct.pack('>IIBBBBB', 2, 1, 8, " + std::to_string(c.colorType) +
                       ", 0, 0, 0))\n";
    if (c.profileBytes)
      body += std::string("out += chunk(b'iCCP', b'wide\\0\\0' + zlib.compress(") + c.profileBytes + "))\n";
    body += "out += chunk(b'IDAT', zlib.compress(bytes([0] + [90] * " + std::to_string(2 * channels) +
            ")))\nout += chunk(b'IEND', b'')\n";
    const std::string file = Handmade("profiled.png", body);
    QVRef<CImageDoc> doc;
    ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(file, &doc), 0) << c.what;
    ASSERT_TRUE(doc->GetColorProfile() != nullptr) << c.what;
    EXPECT_EQ(QVColorProfileGetStandard(doc->GetColorProfile()), c.expected) << c.what;
    EXPECT_EQ(LayerSamples(doc.get())[0], 90) << c.what;
  }

  // What the writer embeds, the reader takes back.
  QVRef<CImageDoc> doc = codectest::MakeDoc(2, 8, 4, true, 3, 2, codectest::Pattern(3 * 2 * 4));
  doc->SetColorProfile(wide);
  const std::string out = Path("wide.png");
  ASSERT_EQ(codectest::WriteFile<CImageFormatPNG>(doc.get(), out), 0);
  QVRef<CImageDoc> back;
  ASSERT_EQ(codectest::ReadFile<CImageFormatPNG>(out, &back), 0);
  EXPECT_EQ(QVColorProfileGetStandard(back->GetColorProfile()), kQVColorProfileStandardProPhoto);
  QVColorProfileRelease(wide);
}
