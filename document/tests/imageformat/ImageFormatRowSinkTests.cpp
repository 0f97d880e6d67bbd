// Reads that hand their rows to a consumer as they decode them (the options' row sink): the rows
// come in order, whole, and are exactly those of the same read into an image, for every reader
// that streams (JPEG, PNG, TIFF in strips and tiles, 8 and 16 bits, gray, alpha, CMYK, a damaged
// file); reads that cannot stream (interlaced PNG, separate TIFF planes, a turned image) leave the
// consumer alone and hold their image as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ImageFormatTestSupport.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"

namespace {

using imageformattest::ScratchFolder;
using imageformattest::Url;

// What a consumer of rows got.
struct Rows {
  std::vector<uint8_t> bytes;
  _QVRect bounds{};
  int32_t depth = 0, planes = 0, nextRow = 0, bands = 0;
  bool inOrder = true;
};

int KeepRows(QVImageRef sink, QVImageRef band, void* refCon) {
  auto* rows = static_cast<Rows*>(refCon);
  const _QVRect b = QVImageGetBounds(band);
  if (rows->bands++ == 0) {
    rows->bounds = QVImageGetBounds(sink);
    rows->depth = QVImageGetDepth(sink);
    rows->planes = QVImageGetNumPlanes(sink);
    rows->nextRow = rows->bounds.y;
  }
  rows->inOrder = rows->inOrder && b.y == rows->nextRow && b.x == rows->bounds.x && b.width == rows->bounds.width;
  rows->nextRow = b.y + b.height;
  const size_t at = rows->bytes.size();
  rows->bytes.resize(at + size_t(b.width) * b.height * QVImageGetColBytes(band));
  return QVImageRead(band, b, 0, -1, rows->bytes.data() + at, 0);
}

struct Read {
  int result = -1;
  int32_t damage = 0;
  std::vector<uint8_t> bytes;  // the whole image's samples
  _QVRect bounds{};
  int32_t depth = 0, planes = 0;
  bool streamed = false;
  bool inOrder = true;
};

// One read of path, with or without a consumer of its rows; size: a preview read at that size.
Read ReadOnce(const std::string& path, bool sink, _QVSize size = {0, 0}, bool load16 = false, bool alpha = false) {
  Read out;
  Rows rows;
  CFURLRef url = Url(path);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetLoad16Bit(options, load16 ? 1 : 0);
  QVImageFormatOptionsSetAddTransparency(options, alpha ? 1 : 0);
  if (sink) QVImageFormatOptionsSetRowSink(options, &KeepRows, &rows);
  QVDocRef doc = nullptr;
  if (size.width > 0) {
    QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewRequestedSize);
    QVImageFormatOptionsSetRequestedPreviewSize(options, size);
    out.result = QVImageFormatGetPreviews2(url, options, nullptr, &doc);
  } else {
    QVImageFormatOptionsSetCompositeOnly(options, 1);
    out.result = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  }
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  if (doc) out.damage = QVDocGetReadDamage(doc);
  if (rows.bands > 0) {
    out.streamed = true;
    out.bytes = std::move(rows.bytes);
    out.bounds = rows.bounds;
    out.depth = rows.depth;
    out.planes = rows.planes;
    out.inOrder = rows.inOrder && rows.nextRow == rows.bounds.y + rows.bounds.height;
  } else if (doc) {
    QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
    if (!image) image = QVDocGetBestPreview(doc);
    if (image) {
      out.bounds = QVImageGetBounds(image);
      out.depth = QVImageGetDepth(image);
      out.planes = QVImageGetNumPlanes(image);
      out.bytes.resize(size_t(out.bounds.width) * out.bounds.height * QVImageGetColBytes(image));
      EXPECT_EQ(QVImageRead(image, out.bounds, 0, -1, out.bytes.data(), 0), 0) << path;
    }
  }
  if (doc) QVDocRelease(doc);
  return out;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

class ImageFormatRowSink : public ::testing::Test {
 protected:
  // A picture with detail in every channel, written by ImageMagick with the options, its file
  // name after the coder's prefix (PNG24: and the like).
  std::string Make(const std::string& name, const std::string& options, const std::string& coder = "") {
    const std::string file = folder.Path(name);
    EXPECT_EQ(Shell("convert -size 301x157 plasma:fractal -seed 7 " + options + " '" + coder + file + "'"), 0) << name;
    return file;
  }
  // The read with a consumer against the read into an image.
  void ExpectSameAsWhole(const std::string& file, bool streams, _QVSize size = {0, 0}, bool load16 = false,
                         bool alpha = false) {
    const Read whole = ReadOnce(file, false, size, load16, alpha);
    const Read rows = ReadOnce(file, true, size, load16, alpha);
    ASSERT_EQ(whole.result, 0) << file;
    EXPECT_EQ(rows.result, whole.result) << file;
    EXPECT_EQ(rows.damage, whole.damage) << file;
    EXPECT_EQ(rows.streamed, streams) << file;
    EXPECT_TRUE(rows.inOrder) << file;
    EXPECT_EQ(rows.bounds.width, whole.bounds.width) << file;
    EXPECT_EQ(rows.bounds.height, whole.bounds.height) << file;
    EXPECT_EQ(rows.depth, whole.depth) << file;
    EXPECT_EQ(rows.planes, whole.planes) << file;
    EXPECT_FALSE(whole.bytes.empty()) << file;
    EXPECT_TRUE(rows.bytes == whole.bytes) << file;
  }
  ScratchFolder folder;
};

TEST_F(ImageFormatRowSink, JpegRowsAreTheImagesRows) {
  const std::string rgb = Make("rgb.jpg", "-quality 90");
  ExpectSameAsWhole(rgb, true);
  ExpectSameAsWhole(rgb, true, {0, 0}, true, false);  // read as 16 bits
  ExpectSameAsWhole(rgb, true, {0, 0}, false, true);  // with an opaque alpha
  ExpectSameAsWhole(rgb, true, {80, 60});             // a reduced decode for a preview
  ExpectSameAsWhole(Make("gray.jpg", "-colorspace Gray -quality 85"), true);
  ExpectSameAsWhole(Make("cmyk.jpg", "-colorspace CMYK -quality 85"), true);
  // Turned by its EXIF orientation after the decode: read whole, as before.
  const std::string turned = Make("turned.jpg", "-quality 90");
  ASSERT_EQ(Shell("exiftool -q -overwrite_original -n -Orientation=6 '" + turned + "'"), 0);
  ExpectSameAsWhole(turned, false);
}

TEST_F(ImageFormatRowSink, DamagedJpegHandsOnWhatItRead) {
  const std::string rgb = Make("whole.jpg", "-quality 90");
  const std::string cut = folder.Path("cut.jpg");
  const std::string bytes = imageformattest::ReadFile(rgb);
  imageformattest::WriteFile(cut, bytes.substr(0, bytes.size() * 2 / 3));
  const Read whole = ReadOnce(cut, false);
  ASSERT_EQ(whole.result, 0);
  EXPECT_NE(whole.damage, 0);
  ExpectSameAsWhole(cut, true);
}

TEST_F(ImageFormatRowSink, PngRowsAreTheImagesRows) {
  ExpectSameAsWhole(Make("rgb.png", "", "PNG24:"), true);
  ExpectSameAsWhole(Make("rgba16.png", "-alpha set -channel A -evaluate set 60% +channel -depth 16", "PNG64:"), true);
  ExpectSameAsWhole(Make("gray.png", "-colorspace Gray", "PNG8:"), true);
  ExpectSameAsWhole(Make("rgb8.png", "", "PNG24:"), true, {0, 0}, true);  // read as 16 bits
  // Interlaced rows come in seven passes that read back what earlier ones wrote.
  ExpectSameAsWhole(Make("interlaced.png", "-interlace PNG", "PNG24:"), false);
}

TEST_F(ImageFormatRowSink, TiffRowsAreTheImagesRows) {
  ExpectSameAsWhole(Make("strips.tif", "-compress lzw"), true);
  ExpectSameAsWhole(Make("deep.tif", "-depth 16 -compress zip"), true);
  ExpectSameAsWhole(Make("gray.tif", "-colorspace Gray -compress none"), true);
  ExpectSameAsWhole(Make("cmyk.tif", "-colorspace CMYK -compress lzw"), true);
  ExpectSameAsWhole(Make("alpha.tif", "-alpha set -channel A -evaluate set 70% +channel -compress lzw"), true);
  ExpectSameAsWhole(Make("tiled.tif", "-define tiff:tile-geometry=64x32 -compress zip"), true);
  ExpectSameAsWhole(Make("tiled16.tif", "-depth 16 -define tiff:tile-geometry=48x48 -compress lzw"), true);
  // Separate planes come one after the other; a turned image is turned after its rows.
  ExpectSameAsWhole(Make("planes.tif", "-interlace Plane -compress lzw"), false);
  ExpectSameAsWhole(Make("turned.tif", "-orient RightTop -compress lzw"), false);
}

// The consumer's answer stops the read with it, and the read holds no image of its own.
TEST_F(ImageFormatRowSink, TheConsumersAnswerEndsTheRead) {
  const std::string png = Make("stop.png", "", "PNG24:");
  CFURLRef url = Url(png);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  int calls = 0;
  QVImageFormatOptionsSetRowSink(
      options,
      [](QVImageRef, QVImageRef, void* refCon) -> int { return ++*static_cast<int*>(refCon) == 5 ? 1007 : 0; },
      &calls);
  QVDocRef doc = nullptr;
  EXPECT_EQ(QVImageFormatCreateDocFromFile(url, nullptr, options, &doc), 1007);
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(calls, 5);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
}

}  // namespace
