// A PNG's or TIFF's preview fitted from its rows as they are decoded: the same picture as a fit of
// the whole decoded image (8 and 16 bits, gray, strips and tiles, interlaced and turned files that
// are read whole), and a large image's preview made without holding the image.
#include <gtest/gtest.h>

#include <QFile>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVPreviewPicture.h"
#include "QVPreviewRender.h"
#include "QVPreviewResize.h"
#include "SpawnProgram.h"

namespace {

// The fixtures, made once before the first test (make_fixtures.py).
class RowsFixtures : public ::testing::Environment {
 public:
  void SetUp() override {
    folder() = new QTemporaryDir;
    ASSERT_TRUE(folder()->isValid());
    ASSERT_TRUE(zelktest::SpawnProgram(
        "/usr/bin/python3",
        {ZELK_SOURCE_DIR "/platform/qtcore/tests/previewrows/make_fixtures.py", folder()->path().toStdString()}));
  }
  void TearDown() override {
    delete folder();
    folder() = nullptr;
  }
  static QString file(const char* name) { return folder()->path() + QLatin1Char('/') + QLatin1String(name); }

 private:
  static QTemporaryDir*& folder() {
    static QTemporaryDir* dir = nullptr;
    return dir;
  }
};
::testing::Environment* const kRowsFixtures = ::testing::AddGlobalTestEnvironment(new RowsFixtures);

// The picture of the whole decoded image fitted into box: the file read into an image, copied
// out as 8-bit RGB and fitted, as previews were made before they took the rows as they came.
QImage WholeImageFit(const QString& path, QSize box) {
  const QByteArray name = QFile::encodeName(path);
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(name.constData()),
                                                         name.size(), false);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetCompositeOnly(options, 1);
  QVDocRef doc = nullptr;
  const int err = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  QImage picture, fitted;
  EXPECT_EQ(err, 0) << name.constData();
  if (doc) {
    EXPECT_EQ(QVPreviewPicture::fromImage(QVDocGetCompositeOrFirstLayerImage(doc), &picture), 0);
    QVDocRelease(doc);
  }
  if (!picture.isNull()) EXPECT_EQ(QVPreviewResize::resizeAndOrient(picture, box, 1, &fitted), 0);
  return fitted;
}

// An RGB picture with a fourth byte, fitted at its own size or smaller, comes out as the same
// colours in three bytes a pixel, whatever its width (whole groups of four pixels and the rest).
TEST(PreviewRows, AFourBytePictureLosesOnlyItsFourthByte) {
  for (const int width : {1, 3, 4, 5, 7, 8, 13, 64}) {
    QImage rgbx(width, 3, QImage::Format_RGBX8888);
    for (int y = 0; y < rgbx.height(); ++y)
      for (int x = 0; x < width; ++x)
        rgbx.setPixelColor(x, y, QColor((x * 37 + y) % 256, (x * 11 + 100 * y) % 256, (255 - x * 5) % 256));
    QImage fitted;
    ASSERT_EQ(QVPreviewResize::resizeAndOrient(rgbx, QSize(width, 3), 1, &fitted), 0) << width;
    ASSERT_EQ(fitted.format(), QImage::Format_RGB888);
    EXPECT_EQ(fitted, rgbx.convertToFormat(QImage::Format_RGB888)) << width;
  }
  // Fitted smaller, the fourth byte goes after the resampling: the RGB picture fitted alike.
  QImage rgbx(64, 40, QImage::Format_RGBX8888);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) rgbx.setPixelColor(x, y, QColor(x * 4, y * 6, (x + y) % 256));
  QImage four, three;
  ASSERT_EQ(QVPreviewResize::resizeAndOrient(rgbx, QSize(21, 21), 1, &four), 0);
  ASSERT_EQ(QVPreviewResize::resizeAndOrient(rgbx.convertToFormat(QImage::Format_RGB888), QSize(21, 21), 1, &three), 0);
  EXPECT_EQ(four, three);
}

TEST(PreviewRows, PicturesEqualTheWholeImagesFit) {
  const char* files[] = {"detail.png", "detail16.png", "gray.png",  "interlaced.png",
                         "strips.tif", "tiled16.tif",  "turned.tif"};
  // A shrink by more than 2 (cubic), one by less (Lanczos-3) and none at all.
  const QSize boxes[] = {QSize(160, 120), QSize(1024, 1024), QSize(2000, 2000)};
  for (const char* name : files)
    for (const QSize& box : boxes) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(box.width()));
      const QString path = RowsFixtures::file(name);
      const QVPreviewRenderResult rendered = QVPreviewRender::render(path, box, nullptr);
      ASSERT_EQ(rendered.error, 0);
      const QImage expected = WholeImageFit(path, box);
      ASSERT_FALSE(expected.isNull());
      ASSERT_EQ(rendered.picture.size(), expected.size());
      ASSERT_EQ(rendered.picture.format(), expected.format());
      bool same = true;
      for (int y = 0; y < expected.height() && same; ++y)
        same = std::memcmp(rendered.picture.constScanLine(y), expected.constScanLine(y),
                           size_t(expected.width()) * 3) == 0;
      EXPECT_TRUE(same);
      EXPECT_GT(rendered.workingBytes, 0);
    }
}

// The process's resident set in kB (VmRSS) and its peak since the last reset (VmHWM).
int64_t StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0) return std::stoll(line.substr(length + 1));
  return -1;
}

// Whether the kernel let this process start its peak anew (clear_refs 5).
bool ResetPeak() {
  FILE* refs = std::fopen("/proc/self/clear_refs", "w");
  if (!refs) return false;
  const bool written = std::fputs("5", refs) >= 0;
  return std::fclose(refs) == 0 && written;
}

TEST(PreviewRows, ALargeImagesPreviewHoldsNoWholeImage) {
  // 6000 x 4500: read whole, the paged image (RGBA, 108 MB) and its 8-bit copy (81 MB) were held
  // at once. Taking the rows as they come holds a band and the resampler's rows.
  constexpr int64_t kMostGrowthKb = 48 * 1024;
  for (const char* name : {"large.png", "large.tif"}) {
    SCOPED_TRACE(name);
    if (!ResetPeak()) GTEST_SKIP() << "this kernel does not let a process reset its peak resident set";
    const int64_t before = StatusKb("VmRSS:");
    const QVPreviewRenderResult rendered = QVPreviewRender::render(RowsFixtures::file(name), QSize(160, 120), nullptr);
    const int64_t peak = StatusKb("VmHWM:");
    ASSERT_EQ(rendered.error, 0);
    EXPECT_EQ(rendered.picture.size(), QSize(160, 120));
    EXPECT_LT(peak - before, kMostGrowthKb) << "peak " << peak << " kB, " << before << " kB before";
    EXPECT_LT(rendered.workingBytes, kMostGrowthKb * 1024);
  }
}

}  // namespace
