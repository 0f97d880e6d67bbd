// The DNG library's pixel renders: the same samples stored in any layout (byte order, strips or
// tiles, compressed or not) give the same pixels, on any thread count the read was given;
// camera-linear values follow the file's linearisation table and black and white levels;
// rendered samples scale to the asked depth; sensor mosaics give one thread's pixels.
#include <CoreFoundation/CFData.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "QVDNG.h"
#include "ReadTestFile.h"

namespace {

constexpr uint32_t kWidth = 61, kHeight = 37;

// How a test file stores its main image (in the first directory).
struct Layout {
  const char* name;
  bool bigEndian;
  bool deflate;
  bool tiled;
  uint32_t bits;      // 8 or 16
  uint32_t channels;  // 1 or 3
  uint16_t photometric;
  uint32_t rowsPerStrip = 5;
};

constexpr uint16_t kLinearRaw = 34892;
constexpr float kColourMatrix[9] = {0.9f, -0.3f, -0.1f, -0.4f, 1.3f, 0.1f, -0.05f, 0.2f, 0.7f};
constexpr float kBlack[4] = {600, 640, 580, 700};  // a 2 x 2 pattern
constexpr uint32_t kWhite = 60000;

// A sample value of the test picture: ramps and a ripple, so that neighbours differ.
uint32_t SampleAt(uint32_t x, uint32_t y, uint32_t c, uint32_t bits) {
  const uint32_t max = (1u << bits) - 1;
  const double v = 0.5 + 0.45 * std::sin(x * 0.31 + c * 1.7) * std::cos(y * 0.23 + c * 0.9);
  return static_cast<uint32_t>(std::lround(v * max));
}

// The linearisation table: a curve over the whole 16-bit range.
std::vector<uint16_t> Linearization() {
  std::vector<uint16_t> table(65536);
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = static_cast<uint16_t>(std::lround(65535 * std::pow(i / 65535.0, 1.8)));
  return table;
}

// Writes the test picture as a DNG with libtiff; answers the file's bytes.
std::vector<uint8_t> MakeDng(const Layout& l) {
  char path[] = "/tmp/dngrenderXXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  TIFF* tif = TIFFOpen(path, l.bigEndian ? "wb" : "wl");
  EXPECT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.channels);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.deflate ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE);
  if (l.tiled) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip);
  }
  const uint8_t version[4] = {1, 4, 0, 0};
  TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
  TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, kColourMatrix);
  if (l.photometric == kLinearRaw) {
    const uint16_t repeat[2] = {2, 2};
    TIFFSetField(tif, TIFFTAG_BLACKLEVELREPEATDIM, repeat);
    std::vector<float> black;
    for (float b : kBlack)
      for (uint32_t c = 0; c < l.channels; ++c) black.push_back(b);
    TIFFSetField(tif, TIFFTAG_BLACKLEVEL, static_cast<uint32_t>(black.size()), black.data());
    std::vector<uint32_t> white(l.channels, kWhite);
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, l.channels, white.data());
    const std::vector<uint16_t> table = Linearization();
    if (l.bits == 16) TIFFSetField(tif, TIFFTAG_LINEARIZATIONTABLE, static_cast<uint32_t>(table.size()), table.data());
  }
  const uint32_t unit = l.bits / 8, pixelBytes = l.channels * unit;
  auto fill = [&](uint8_t* out, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint32_t stride) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        for (uint32_t c = 0; c < l.channels; ++c) {
          const bool inside = x0 + x < kWidth && y0 + y < kHeight;
          const uint32_t v = inside ? SampleAt(x0 + x, y0 + y, c, l.bits) : 0;
          uint8_t* at = out + y * stride + x * pixelBytes + c * unit;
          if (unit == 2)
            *reinterpret_cast<uint16_t*>(at) = static_cast<uint16_t>(v);
          else
            *at = static_cast<uint8_t>(v);
        }
  };
  if (l.tiled) {
    std::vector<uint8_t> tile(16 * 16 * pixelBytes);
    for (uint32_t ty = 0; ty < kHeight; ty += 16)
      for (uint32_t tx = 0; tx < kWidth; tx += 16) {
        fill(tile.data(), tx, ty, 16, 16, 16 * pixelBytes);
        EXPECT_GE(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
      }
  } else {
    std::vector<uint8_t> row(kWidth * pixelBytes);
    for (uint32_t y = 0; y < kHeight; ++y) {
      fill(row.data(), 0, y, kWidth, 1, 0);
      EXPECT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    }
  }
  TIFFClose(tif);
  std::vector<uint8_t> bytes = zelktest::ReadFile<std::vector<uint8_t>>(path);
  unlink(path);
  return bytes;
}

std::vector<uint8_t> ReadFile(const std::string& path) { return zelktest::ReadFile<std::vector<uint8_t>>(path); }

// Reads the bytes with the thread count and renders: the composite, or camera-linear samples.
// Answers the pixels as 16-bit values (8-bit ones widened as they are), planes interleaved.
struct Rendered {
  int result = -1;
  int32_t depth = 0, planes = 0;
  std::vector<uint16_t> values;
};
Rendered Render(const std::vector<uint8_t>& bytes, int32_t threads, bool linear, int32_t depth, bool alpha) {
  Rendered out;
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  if (!stream || QVStreamOpen(stream) != 0) return out;
  QVDNGRef dng = QVDNGOpen(stream);
  QVStreamRelease(stream);
  QVImageRef image = nullptr;
  out.result = QVDNGRead2(dng, 0, threads, nullptr);
  if (out.result == 0)
    out.result =
        linear ? QVDNGCreateLinearRGB(dng, depth, alpha, &image) : QVDNGCreateComposite(dng, depth, alpha, &image);
  QVDNGRelease(dng);
  if (out.result != 0 || !image) return out;
  const _QVRect b = QVImageGetBounds(image);
  out.depth = QVImageGetDepth(image);
  out.planes = QVImageGetNumPlanes(image);
  const size_t count = size_t(b.width) * b.height * out.planes;
  if (out.depth == 16) {
    out.values.resize(count);
    out.result = QVImageRead2(image, b, 0, -1, out.values.data(), 0, 0);
  } else {
    std::vector<uint8_t> v(count);
    out.result = QVImageRead2(image, b, 0, -1, v.data(), 0, 0);
    out.values.assign(v.begin(), v.end());
  }
  QVImageRelease(image);
  return out;
}

double EncodeSRGB(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

// Camera-linear value of a sample at (x, y): table, black of the 2 x 2 pattern, white.
double LinearAt(uint32_t x, uint32_t y, uint32_t c, uint32_t bits) {
  static const std::vector<uint16_t> table = Linearization();
  const uint32_t v = SampleAt(x, y, c, bits);
  const double s = bits == 16 ? table[v] : v;
  const double black = kBlack[(y % 2) * 2 + x % 2];
  return (s - black) / (kWhite - black);
}

const Layout kLinearLayouts[] = {
    {"little-endian strips", false, false, false, 16, 3, kLinearRaw},
    {"big-endian strips", true, false, false, 16, 3, kLinearRaw},
    {"deflated strips", false, true, false, 16, 3, kLinearRaw},
    {"big-endian deflated tiles", true, true, true, 16, 3, kLinearRaw},
    {"tiles", false, false, true, 16, 3, kLinearRaw},
    {"one strip", false, false, false, 16, 3, kLinearRaw, kHeight},
    {"strips of 20 rows", false, false, false, 16, 3, kLinearRaw, 20},
    {"one deflated strip", false, true, false, 16, 3, kLinearRaw, kHeight},
};

TEST(DngRender, CameraLinearSamplesFollowTheLevelsInEveryLayoutAndThreadCount) {
  for (const Layout& l : kLinearLayouts) {
    SCOPED_TRACE(l.name);
    const std::vector<uint8_t> bytes = MakeDng(l);
    for (int32_t threads : {1, 4}) {
      SCOPED_TRACE(threads);
      const Rendered r = Render(bytes, threads, true, 16, true);
      ASSERT_EQ(r.result, 0);
      ASSERT_EQ(r.planes, 4);
      ASSERT_EQ(r.values.size(), size_t{kWidth} * kHeight * 4);
      size_t wrong = 0;
      for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
          const uint16_t* p = &r.values[(size_t{y} * kWidth + x) * 4];
          for (uint32_t c = 0; c < 3; ++c) {
            const auto expected = std::lround(std::clamp(LinearAt(x, y, c, 16), 0.0, 1.0) * 65535);
            wrong += p[c] != expected;
          }
          wrong += p[3] != 65535;
        }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

TEST(DngRender, CompositeIsTheSameInEveryLayoutAndThreadCount) {
  const std::vector<uint8_t> first = MakeDng(kLinearLayouts[0]);
  for (int32_t depth : {8, 16}) {
    SCOPED_TRACE(depth);
    const Rendered reference = Render(first, 1, false, depth, false);
    ASSERT_EQ(reference.result, 0);
    ASSERT_EQ(reference.depth, depth);
    ASSERT_EQ(reference.values.size(), size_t{kWidth} * kHeight * 3);
    for (const Layout& l : kLinearLayouts) {
      SCOPED_TRACE(l.name);
      const std::vector<uint8_t> bytes = MakeDng(l);
      for (int32_t threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        const Rendered r = Render(bytes, threads, false, depth, false);
        ASSERT_EQ(r.result, 0);
        EXPECT_TRUE(r.values == reference.values);
      }
    }
  }
}

// The composite is sRGB through the inverse colour matrix: within one step of the exact curve
// at 8 bits.
TEST(DngRender, CompositeIsTheColourMatrixAndTheSRGBCurve) {
  const Rendered r = Render(MakeDng(kLinearLayouts[0]), 2, false, 8, false);
  ASSERT_EQ(r.result, 0);
  // XYZ to linear sRGB (D50) as the library states it, after the inverse of colour matrix 1.
  const float* toSRGB = QVDNGOutputSpaceMatrix(0x73726762);
  double a[9];
  for (int i = 0; i < 9; ++i) a[i] = kColourMatrix[i];
  const double det =
      a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) + a[2] * (a[3] * a[7] - a[4] * a[6]);
  const double inv[9] = {
      (a[4] * a[8] - a[5] * a[7]) / det, (a[2] * a[7] - a[1] * a[8]) / det, (a[1] * a[5] - a[2] * a[4]) / det,
      (a[5] * a[6] - a[3] * a[8]) / det, (a[0] * a[8] - a[2] * a[6]) / det, (a[2] * a[3] - a[0] * a[5]) / det,
      (a[3] * a[7] - a[4] * a[6]) / det, (a[1] * a[6] - a[0] * a[7]) / det, (a[0] * a[4] - a[1] * a[3]) / det};
  long worst = 0;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      double cam[3], xyz[3];
      for (uint32_t c = 0; c < 3; ++c) cam[c] = LinearAt(x, y, c, 16);
      for (int i = 0; i < 3; ++i) xyz[i] = inv[i * 3] * cam[0] + inv[i * 3 + 1] * cam[1] + inv[i * 3 + 2] * cam[2];
      for (int c = 0; c < 3; ++c) {
        const double lin = toSRGB[c * 3] * xyz[0] + toSRGB[c * 3 + 1] * xyz[1] + toSRGB[c * 3 + 2] * xyz[2];
        const long expected = std::lround(EncodeSRGB(std::clamp(lin, 0.0, 1.0)) * 255);
        worst = std::max(worst, std::labs(long(r.values[(size_t{y} * kWidth + x) * 3 + c]) - expected));
      }
    }
  EXPECT_LE(worst, 1);
}

TEST(DngRender, RenderedSamplesScaleToTheAskedDepth) {
  struct Case {
    Layout layout;
    int32_t depth;
  };
  const Case cases[] = {
      {{"8-bit RGB to 16 bits", false, false, false, 8, 3, PHOTOMETRIC_RGB}, 16},
      {{"16-bit RGB tiles to 8 bits", false, true, true, 16, 3, PHOTOMETRIC_RGB}, 8},
      {{"8-bit grey to 8 bits", true, false, false, 8, 1, PHOTOMETRIC_MINISBLACK}, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layout.name);
    const std::vector<uint8_t> bytes = MakeDng(k.layout);
    for (int32_t threads : {1, 5}) {
      const Rendered r = Render(bytes, threads, false, k.depth, true);
      ASSERT_EQ(r.result, 0);
      ASSERT_EQ(r.planes, 4);
      ASSERT_EQ(r.values.size(), size_t{kWidth} * kHeight * 4);
      const double in = (1u << k.layout.bits) - 1, out = (1u << k.depth) - 1;
      size_t wrong = 0;
      for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
          for (uint32_t c = 0; c < 4; ++c) {
            const uint32_t from = k.layout.channels == 3 ? c : 0;
            const long expected = c == 3 ? long(out) : std::lround(SampleAt(x, y, from, k.layout.bits) / in * out);
            wrong += r.values[(size_t{y} * kWidth + x) * 4 + c] != expected;
          }
      EXPECT_EQ(wrong, 0u) << threads << " threads";
    }
  }
}

TEST(DngRender, MosaicIsTheSameOnAnyThreadCount) {
  const std::vector<uint8_t> bytes = ReadFile(std::string(RAW_FIXTURE_DIR) + "/cfa_o1.dng");
  ASSERT_FALSE(bytes.empty());
  for (bool linear : {false, true}) {
    SCOPED_TRACE(linear ? "linear" : "composite");
    const Rendered one = Render(bytes, 1, linear, 16, false);
    ASSERT_EQ(one.result, 0);
    ASSERT_FALSE(one.values.empty());
    const Rendered three = Render(bytes, 3, linear, 16, false);
    ASSERT_EQ(three.result, 0);
    EXPECT_TRUE(three.values == one.values);
  }
}

}  // namespace
