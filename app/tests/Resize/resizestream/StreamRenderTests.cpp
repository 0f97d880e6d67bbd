// The streamed render of a photo file against the whole-image road: the same bytes for one-row,
// odd, 8- and 16-bit, transparent, profiled, cropped, large (several bands, the conversions'
// tables) PNGs and a JPEG, bicubic and through the enlarger (whose read alone streams); the
// photos it does not take rendered the whole way; a damaged file, a cancel and a full disk ending
// with no file under the target's name.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <csignal>

#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackCtrlr.h"
#include "GDStackSettings.h"
#include "GDStackStreamRender.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace {

QVQtCF::Ref<CFURLRef> StreamUrl(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return QVQtCF::Ref<CFURLRef>(CFURLCreateFromFileSystemRepresentation(
      nullptr, reinterpret_cast<const UInt8*>(bytes.constData()), bytes.size(), false));
}

QByteArray StreamBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A photo file of generated pixels (gradients, noise and an edge, so every filter tap counts).
void WritePhoto(const QString& path, QVImageFormatType type, int w, int h, int depth, bool alpha,
                QVColorProfileStandardProfile standard) {
  const int channels = alpha ? 4 : 3;
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, w, h}, depth, channels, kQVColorSpaceRGB, alpha ? 1 : 0,
                                     kQVImageDataSourceMemory, &image),
            0);
  const int64_t rowBytes = int64_t(w) * channels * (depth / 8);
  std::vector<uint8_t> rows(size_t(rowBytes) * size_t(h));
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        noise = noise * 1103515245u + 12345u;
        const uint32_t edge = x * 3 > w + y ? 40000u : 9000u;
        const uint32_t v = (c == 3 ? 65535u - uint32_t(x) * 60000u / uint32_t(w)
                                   : edge + uint32_t(x * 17 + y * 29 + c * 5000) % 20000u + (noise >> 20));
        const size_t at = size_t(y) * size_t(rowBytes) + (size_t(x) * channels + c) * (depth / 8);
        if (depth == 16)
          *reinterpret_cast<uint16_t*>(&rows[at]) = uint16_t(std::min(v, 65535u));
        else
          rows[at] = uint8_t(std::min(v, 65535u) >> 8);
      }
  ASSERT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, rows.data(), rowBytes), 0);
  QVDocRef doc = QVDocCreateWithParams({0, 0, w, h}, kQVColorSpaceRGB, depth, channels, 1, 72.0, 72.0);
  QVLayerRef layer = QVDocAddLayerParams(doc, CFSTR("Background"), {0, 0, w, h}, true, alpha ? 1 : 0, 0, -1);
  QVLayerSetImage(layer, image);
  QVDocSetCompositeImage(doc, image);
  if (standard != kQVColorProfileStandardNone) {
    QVColorProfileRef profile = QVColorProfileCreateStandard(standard);
    QVDocSetColorProfile(doc, profile);
    QVColorProfileRelease(profile);
  }
  QVImageRelease(image);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(options, 92);
  EXPECT_EQ(QVImageFormatSaveDoc(StreamUrl(path).get(), type, options, doc, nullptr), 0);
  QVImageFormatOptionsRelease(options);
  QVDocRelease(doc);
}

// Resize settings of a percentage with an algorithm, and a crop when one is given (one reference).
CFDataRef StreamSettings(double percent, ResizeAlgorithm algorithm, _QVRectF crop = {0, 0, 0, 0}, int w = 0,
                         int h = 0) {
  GDBundleDocumentSize bundle;
  bundle.setResizeData({kGDResizePercentage, kDimPercent, percent, percent});
  bundle.setAlgorithm(algorithm);
  if (crop.width > 0) {
    bundle.setBaseSize(w, h);
    bundle.setCropEnabled(true);
    bundle.setCropRect(crop);
  }
  return GDStackSettings::createArchive(bundle);
}

int Render(const QString& in, CFDataRef settings, const QString& out, bool whole, GDStackStreamRender::Result& made,
           QVProgressRef progress = nullptr, QVImageFormatType type = kQVImageFormatTIFF) {
  return GDStackStreamRender::renderFile(StreamUrl(in).get(), settings, StreamUrl(out).get(), type, nullptr, progress,
                                         made, whole);
}

struct StreamCase {
  const char* name;
  QVImageFormatType file;
  int width, height, depth;
  bool alpha;
  QVColorProfileStandardProfile profile;
  double percent;
  _QVRectF crop;
  int outWidth, outHeight;
  ResizeAlgorithm algorithm = kGDAlgorithmBicubic;
};

TEST(StreamRender, WritesTheBytesOfTheWholeImageRoad) {
  const StreamCase cases[] = {
      {"one row", kQVImageFormatPNG, 64, 1, 8, false, kQVColorProfileStandardNone, 150, {}, 96, 2},
      {"one column", kQVImageFormatPNG, 1, 40, 8, false, kQVColorProfileStandardNone, 150, {}, 2, 60},
      {"odd sides reduced", kQVImageFormatPNG, 37, 53, 8, false, kQVColorProfileStandardSRGB, 73, {}, 27, 39},
      {"16-bit", kQVImageFormatPNG, 45, 31, 16, false, kQVColorProfileStandardSRGB, 150, {}, 68, 47},
      {"transparency", kQVImageFormatPNG, 40, 30, 8, true, kQVColorProfileStandardNone, 150, {}, 60, 45},
      {"a profile", kQVImageFormatPNG, 50, 41, 8, false, kQVColorProfileStandardAdobeRGB1998, 150, {}, 75, 62},
      {"a crop", kQVImageFormatPNG, 400, 300, 8, false, kQVColorProfileStandardNone, 150, {51, 37, 300, 201}, 450, 302},
      // Several bands of rows in and out; both conversions on their tables (a million pixels and more).
      {"bands, 8-bit", kQVImageFormatPNG, 1203, 901, 8, false, kQVColorProfileStandardSRGB, 150, {}, 1805, 1352},
      {"bands, 16-bit, a profile",
       kQVImageFormatPNG,
       1100,
       1001,
       16,
       true,
       kQVColorProfileStandardAdobeRGB1998,
       120,
       {},
       1320,
       1201},
      {"a JPEG", kQVImageFormatJPEG, 300, 199, 8, false, kQVColorProfileStandardSRGB, 150, {}, 450, 299},
      // The enlarger's render takes the read's rows the same way and renders the whole working image.
      {"the enlarger, bands", kQVImageFormatPNG, 1203, 901, 8, false, kQVColorProfileStandardSRGB, 200, {}, 2406, 1802,
       kGDAlgorithmFractal},
      {"the enlarger, 16-bit, a profile and a crop",
       kQVImageFormatPNG,
       400,
       300,
       16,
       true,
       kQVColorProfileStandardAdobeRGB1998,
       200,
       {51, 37, 300, 201},
       600,
       402,
       kGDAlgorithmFractal},
      {"the enlarger, a JPEG", kQVImageFormatJPEG, 300, 199, 8, false, kQVColorProfileStandardSRGB, 200, {}, 600, 398,
       kGDAlgorithmFractal},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString in = dir.filePath(c.file == kQVImageFormatJPEG ? "in.jpg" : "in.png");
    WritePhoto(in, c.file, c.width, c.height, c.depth, c.alpha, c.profile);
    QVQtCF::Ref<CFDataRef> settings(StreamSettings(c.percent, c.algorithm, c.crop, c.width, c.height));
    GDStackStreamRender::Result streamed, whole;
    ASSERT_EQ(Render(in, settings.get(), dir.filePath("streamed.tif"), false, streamed), 0);
    ASSERT_EQ(Render(in, settings.get(), dir.filePath("whole.tif"), true, whole), 0);
    EXPECT_TRUE(streamed.streamed);
    EXPECT_FALSE(whole.streamed);
    EXPECT_EQ(streamed.bounds.width, c.outWidth);
    EXPECT_EQ(streamed.bounds.height, c.outHeight);
    EXPECT_EQ(whole.bounds.width, c.outWidth);
    EXPECT_EQ(whole.bounds.height, c.outHeight);
    const QByteArray a = StreamBytes(dir.filePath("streamed.tif")), b = StreamBytes(dir.filePath("whole.tif"));
    EXPECT_GT(a.size(), int64_t(c.outWidth) * c.outHeight * 6);
    EXPECT_TRUE(a == b) << "the streamed file differs from the whole road's";
  }
}

TEST(StreamRender, ARenderItTakesInPartOrNotWritesTheWholeRoadsBytes) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.png");
  WritePhoto(in, kQVImageFormatPNG, 40, 30, 8, false, kQVColorProfileStandardNone);
  struct Case {
    const char* name;
    double percent;
    ResizeAlgorithm algorithm;
    QVImageFormatType out;
    bool streams;  // the read's rows taken as they come
  } cases[] = {
      {"the size it has", 100, kGDAlgorithmBicubic, kQVImageFormatTIFF, false},
      // A JPEG written streams all but its write, which waits for the whole image.
      {"a JPEG written", 150, kGDAlgorithmBicubic, kQVImageFormatJPEG, true},
      {"the enlarger into a JPEG", 200, kGDAlgorithmFractal, kQVImageFormatJPEG, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVQtCF::Ref<CFDataRef> settings(StreamSettings(c.percent, c.algorithm));
    GDStackStreamRender::Result made, whole;
    ASSERT_EQ(Render(in, settings.get(), dir.filePath("a"), false, made, nullptr, c.out), 0);
    ASSERT_EQ(Render(in, settings.get(), dir.filePath("b"), true, whole, nullptr, c.out), 0);
    EXPECT_EQ(made.streamed, c.streams);
    EXPECT_EQ(made.bounds.width, int(40 * c.percent / 100));
    EXPECT_TRUE(StreamBytes(dir.filePath("a")) == StreamBytes(dir.filePath("b")));
  }
}

// A bicubic render that would stream is made whole when the settings wrap the picture: the wings
// are there, the same as the whole road's.
TEST(StreamRender, AWrappedPictureIsMadeWhole) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.png");
  WritePhoto(in, kQVImageFormatPNG, 40, 30, 8, false, kQVColorProfileStandardNone);
  GDBundleDocumentSize bundle;
  bundle.setResizeData({kGDResizePercentage, kDimPercent, 150, 150});
  bundle.setAlgorithm(kGDAlgorithmBicubic);
  QVQtCF::Ref<CFDataRef> settings(GDStackSettings::createArchive(bundle, [](GDStackCtrlr& stack) {
    stack.galleryWrapBundle()->setEnabled(true);
    stack.galleryWrapBundle()->setThickness(10, kTilePixels);
  }));
  GDStackStreamRender::Result made, whole;
  ASSERT_EQ(Render(in, settings.get(), dir.filePath("a"), false, made), 0);
  ASSERT_EQ(Render(in, settings.get(), dir.filePath("b"), true, whole), 0);
  EXPECT_FALSE(made.streamed);
  // 60 x 45 with wings of the 64-pixel least, held to one less than the shorter side (44).
  EXPECT_EQ(made.bounds.width, 60 + 2 * 44);
  EXPECT_EQ(made.bounds.height, 45 + 2 * 44);
  EXPECT_TRUE(StreamBytes(dir.filePath("a")) == StreamBytes(dir.filePath("b")));
}

// What is in a folder but the photo.
QStringList StreamLeftovers(const QTemporaryDir& dir) {
  QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  names.removeAll("in.png");
  return names;
}

TEST(StreamRender, ADamagedFileAsTheReaderKeepsItAndOneThatDoesNotRead) {
  QTemporaryDir dir;
  const QString whole = dir.filePath("whole.png");
  WritePhoto(whole, kQVImageFormatPNG, 300, 200, 8, false, kQVColorProfileStandardNone);
  const QByteArray bytes = StreamBytes(whole);
  QFile::remove(whole);
  QVQtCF::Ref<CFDataRef> settings(StreamSettings(150, kGDAlgorithmBicubic));
  const QString in = dir.filePath("in.png");
  // Cut in its image data: the rows it holds, the rest empty, as the whole road renders it.
  {
    QFile cut(in);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
  }
  GDStackStreamRender::Result a, b;
  ASSERT_EQ(Render(in, settings.get(), dir.filePath("a.tif"), false, a), 0);
  ASSERT_EQ(Render(in, settings.get(), dir.filePath("b.tif"), true, b), 0);
  EXPECT_TRUE(a.streamed);
  EXPECT_TRUE(StreamBytes(dir.filePath("a.tif")) == StreamBytes(dir.filePath("b.tif")));
  QFile::remove(dir.filePath("a.tif"));
  QFile::remove(dir.filePath("b.tif"));
  // Cut in its header: no document, no file.
  {
    QFile cut(in);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cut.write(bytes.left(40));
  }
  EXPECT_NE(Render(in, settings.get(), dir.filePath("a.tif"), false, a), 0);
  EXPECT_TRUE(StreamLeftovers(dir).isEmpty()) << StreamLeftovers(dir).join(", ").toStdString();
}

TEST(StreamRender, ACancelLeavesNoFile) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.png");
  WritePhoto(in, kQVImageFormatPNG, 600, 500, 8, false, kQVColorProfileStandardNone);
  QVQtCF::Ref<CFDataRef> settings(StreamSettings(150, kGDAlgorithmBicubic));
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  GDStackStreamRender::Result made;
  EXPECT_EQ(Render(in, settings.get(), dir.filePath("out.tif"), false, made, progress), 1007);
  QVProgressRelease(progress);
  EXPECT_TRUE(StreamLeftovers(dir).isEmpty()) << StreamLeftovers(dir).join(", ").toStdString();
}

TEST(StreamRender, AFullDiskLeavesNoFile) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.png");
  WritePhoto(in, kQVImageFormatPNG, 800, 600, 8, false, kQVColorProfileStandardNone);
  QVQtCF::Ref<CFDataRef> settings(StreamSettings(150, kGDAlgorithmBicubic));
  // Writes beyond 256 KB fail as on a full disk (EFBIG instead of ENOSPC: the same path).
  void (*held)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 256 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  GDStackStreamRender::Result made;
  const int err = Render(in, settings.get(), dir.filePath("out.tif"), false, made);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, held);
  EXPECT_NE(err, 0);
  EXPECT_TRUE(StreamLeftovers(dir).isEmpty()) << StreamLeftovers(dir).join(", ").toStdString();
}

}  // namespace
