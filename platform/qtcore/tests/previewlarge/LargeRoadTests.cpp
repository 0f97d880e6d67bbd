// The large views' roads of the preview service: the full-size composite of a JPEG, a raw's
// embedded preview or its raw render by how much of the sensor the preview covers, the raw
// proxy, the fit preview; what the runnable carries; the pixel limit; failures and the photos
// that cannot be shown.
#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QThread>

#include <atomic>
#include <cstring>
#include <vector>

#include "LargeRoadSupport.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVImageLimits.h"
#include "QVPreviewRenderLarge.h"
#include "QVPreviewRowFit.h"

using namespace largetest;

namespace {

using Flags = QVPreviewSvcParams;

TEST_F(LargeTest, EachRoadHandsOverTheDocumentItMade) {
  const struct {
    const char* file;
    int32_t flags;
    QSize size;  // asked (the fit only)
    QSize doc;
    QSize picture;
  } cases[] = {
      {"full.jpg", Flags::kFlagFullSize, {}, {6000, 4000}, {}},
      // The preview covers 1620 / 1680 and 1080 / 1120 of the frame: it stands for the photo.
      {"covered.dng", Flags::kFlagFullSize, {}, {1620, 1080}, {}},
      // 1620 / 2000 is short: the raw engine renders the whole frame.
      {"short.dng", Flags::kFlagFullSize, {}, {2000, 1334}, {}},
      {"short.dng", Flags::kFlagRawProxy, {}, {1000, 667}, {}},
      // No sensor data to size it by: the largest embedded preview whole, not a reduced decode.
      {"previews.cr2", Flags::kFlagFullSize, {}, {1800, 1200}, {}},
      // Asked with the fit's box: a half serves a fit of at most one half; past it (a small raw
      // on a large screen) the whole frame does.
      {"short.dng", Flags::kFlagRawProxy | Flags::kFlagFitPreview, {800, 600}, {1000, 667}, {}},
      {"short.dng", Flags::kFlagRawProxy | Flags::kFlagFitPreview, {1000, 700}, {1000, 667}, {}},
      {"short.dng", Flags::kFlagRawProxy | Flags::kFlagFitPreview, {1920, 1080}, {2000, 1334}, {}},
      {"fit.jpg", Flags::kFlagFitPreview, {600, 600}, {600, 400}, {600, 400}},
      // Several flags: full size wins.
      {"fit.jpg", Flags::kFlagFullSize | Flags::kFlagFitPreview, {600, 600}, {3000, 2000}, {}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    const QString file = Fixtures::file(c.file);
    QVRef<QVPreviewSvcParams> params = request(file, c.flags, recorder, c.size);
    ASSERT_EQ(fService->queueJob(params.get()), 0) << c.file;
    ASSERT_NE(params->fJobNumber, 0);
    ASSERT_TRUE(recorder.waitFor(1)) << c.file;
    const Heard h = recorder.heard().front();
    EXPECT_EQ(h.result, 0) << c.file;
    EXPECT_EQ(h.docSize, c.doc) << c.file << " " << c.flags;
    EXPECT_EQ(h.pictureSize.isEmpty() ? QSize() : h.pictureSize, c.picture) << c.file;
    EXPECT_EQ(h.kind, params->largeRoad());
    EXPECT_EQ(h.runnableJob, params->fJobNumber);
    EXPECT_EQ(h.job, params->fJobNumber);
    EXPECT_EQ(h.userRequestID, QStringLiteral("DV2"));
    // The document outlives the announcement for whoever retained it.
    EXPECT_EQ(DocSize(h.doc), c.doc);
    QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->cannotBeShown());
    if (c.flags & Flags::kFlagFullSize) EXPECT_EQ(entry->getDocumentSize(), c.doc) << c.file;
    // The grid's picture is not the large one.
    EXPECT_TRUE(entry->previewCopy().isNull() || entry->previewCopy().width() < 1000);
  }
}

TEST_F(LargeTest, TheEmbeddedPreviewOrTheRawRenderShowsTheRightPixels) {
  // The preview is written flat (200, 100, 50); the raw render of a mosaic that is grey under
  // the as-shot neutral is grey.
  Recorder covered, shortened;
  QVRef<QVPreviewSvcParams> a = request(Fixtures::file("covered.dng"), Flags::kFlagFullSize, covered);
  QVRef<QVPreviewSvcParams> b = request(Fixtures::file("short.dng"), Flags::kFlagFullSize, shortened);
  ASSERT_EQ(fService->queueJob(a.get()), 0);
  ASSERT_EQ(fService->queueJob(b.get()), 0);
  ASSERT_TRUE(covered.waitFor(1));
  ASSERT_TRUE(shortened.waitFor(1));
  EXPECT_EQ(covered.heard().front().centre, qRgb(200, 100, 50));
  const QRgb grey = shortened.heard().front().centre;
  EXPECT_LE(std::abs(qRed(grey) - qGreen(grey)) + std::abs(qGreen(grey) - qBlue(grey)), 40) << std::hex << grey;
  EXPECT_NE(grey, qRgb(200, 100, 50));
}

TEST_F(LargeTest, APhotoPastThePixelLimitIsRefusedBeforeItIsDecoded) {
  const int64_t limit = QVImageGetPixelLimit();
  ASSERT_EQ(QVImageSetPixelLimit(3000 * 2000), 0);
  for (const char* name : {"full.jpg", "short.dng"}) {
    Recorder recorder;
    QVRef<QVPreviewSvcParams> params = request(Fixtures::file(name), Flags::kFlagFullSize, recorder);
    ASSERT_EQ(fService->queueJob(params.get()), 0);
    ASSERT_TRUE(recorder.waitFor(1));
    if (std::string(name) == "full.jpg")
      EXPECT_EQ(recorder.heard().front().result, 1002) << name;
    else
      EXPECT_EQ(recorder.heard().front().result, 0) << name;  // 2000 x 1334 is within
  }
  ASSERT_EQ(QVImageSetPixelLimit(1000 * 1000), 0);
  Recorder raw;
  QVRef<QVPreviewSvcParams> params = request(Fixtures::file("short.dng"), Flags::kFlagFullSize, raw);
  ASSERT_EQ(fService->queueJob(params.get()), 0);
  ASSERT_TRUE(raw.waitFor(1));
  EXPECT_EQ(raw.heard().front().result, 1002);
  QVImageSetPixelLimit(limit);
}

// Lists one file as never to be decoded.
class BadFiles : public IQVPreviewSvcBadFilesProvider {
 public:
  explicit BadFiles(QList<QVQtPath> paths) : fPaths(std::move(paths)) {}
  QList<QVQtPath> badFiles() const override { return fPaths; }
  QList<QVQtPath> fPaths;
};

TEST_F(LargeTest, OnlyAFileThatMustNeverBeDecodedCannotBeShown) {
  QTemporaryDir dir;
  const QString folderAsFile = dir.path() + "/folder.jpg";
  ASSERT_TRUE(QDir().mkpath(folderAsFile));
  BadFiles* bad = new BadFiles({QVQtPath(Fixtures::file("fit.jpg"))});
  fService->setBadFilesProvider(bad);
  std::atomic<int> decodes{0};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    ++decodes;
    return 0;
  });
  const struct {
    QString file;
    bool cannotBeShown;
    bool decoded;
  } cases[] = {
      {Fixtures::file("fit.jpg"), true, false},  // on the bad-file list
      {folderAsFile, true, false},               // not a regular file
      {Fixtures::file("cut.jpg"), false, true},  // damaged: may be tried again once it changes
  };
  for (const auto& c : cases) {
    for (int32_t flags : {Flags::kFlagFullSize, Flags::kFlagFitPreview}) {
      Recorder recorder;
      const int before = decodes.load();
      QVRef<QVPreviewSvcParams> params = request(c.file, flags, recorder, QSize(400, 400));
      ASSERT_EQ(fService->queueJob(params.get()), 0);
      ASSERT_TRUE(recorder.waitFor(1));
      EXPECT_NE(recorder.heard().front().result, 0) << c.file.toStdString();
      EXPECT_EQ(recorder.heard().front().docSize, QSize());
      EXPECT_EQ(decodes.load() > before, c.decoded) << c.file.toStdString();
      QVRef<QVPreviewSvcEntry> entry(fService->checkCacheCopy(params->fKey));
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->cannotBeShown(), c.cannotBeShown) << c.file.toStdString();
      // The job ends once its announcement is over.
      for (int i = 0; i < 6000 && entry->isRunning(); ++i) QThread::msleep(10);
      EXPECT_FALSE(entry->isRunning());
    }
  }
  fService->setBadFilesProvider(nullptr);
  delete bad;
}

TEST_F(LargeTest, ARequestNeedsASizeOnlyOnTheFitRoad) {
  Recorder recorder;
  QVRef<QVPreviewSvcParams> fit = request(Fixtures::file("fit.jpg"), Flags::kFlagFitPreview, recorder);
  EXPECT_EQ(fService->queueJob(fit.get()), QVPreviewSvc::kErrBadParameter);
  QVRef<QVPreviewSvcParams> grid = request(Fixtures::file("fit.jpg"), 0, recorder);
  EXPECT_EQ(fService->queueJob(grid.get()), QVPreviewSvc::kErrBadParameter);
  // The full size and the proxy make the photo's own size, whatever the request says.
  for (int32_t flags : {Flags::kFlagFullSize, Flags::kFlagRawProxy}) {
    QVRef<QVPreviewSvcParams> full = request(Fixtures::file("short.dng"), flags, recorder);
    EXPECT_EQ(fService->queueJob(full.get()), 0);
  }
  ASSERT_TRUE(recorder.waitFor(2));
}

// The fit road's document is made of its picture: it reads the picture's rows in place when
// they are packed (else it copies them), and holds its pixels whatever becomes of the picture.
TEST(LargeDocuments, ADocumentOfAPictureKeepsItsPixelsWhateverBecomesOfThePicture) {
  const struct {
    int width;
    bool shared;  // rows of width x 3 bytes, which QImage pads to 4 bytes
  } cases[] = {{64, true}, {65, false}, {1, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    QImage picture(c.width, 3, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < c.width; ++x) picture.setPixelColor(x, y, QColor(x % 256, y * 80, 200 - x % 200));
    const QImage original = picture.copy();
    QVDocRef doc = QVPreviewRenderLarge::createDocOfPicture(picture);
    ASSERT_NE(doc, nullptr);
    QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
    ASSERT_NE(image, nullptr);
    const void* rows = QVImageLockBuffer(image);
    EXPECT_EQ(rows == picture.constBits(), c.shared);
    QVImageUnlockBuffer(image);
    // The picture written to and then let go: its writer got pixels of its own.
    picture.fill(Qt::black);
    picture = QImage();
    std::vector<uint8_t> read(size_t(c.width) * 3 * 3);
    ASSERT_EQ(QVImageRead(image, _QVRect{0, 0, c.width, 3}, 0, 2, read.data(), int64_t(c.width) * 3), 0);
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(std::memcmp(read.data() + size_t(y) * c.width * 3, original.constScanLine(y), size_t(c.width) * 3), 0)
          << "row " << y;
    QVDocRelease(doc);
  }
  // Two documents of one picture each hold its pixels.
  QImage picture(8, 2, QImage::Format_RGB888);
  picture.fill(QColor(10, 20, 30));
  QVDocRef first = QVPreviewRenderLarge::createDocOfPicture(picture);
  QVDocRef second = QVPreviewRenderLarge::createDocOfPicture(picture);
  ASSERT_TRUE(first && second);
  QVDocRelease(first);
  picture = QImage();
  uint8_t pixel[3] = {};
  ASSERT_EQ(QVImageRead(QVDocGetCompositeOrFirstLayerImage(second), _QVRect{7, 1, 1, 1}, 0, 2, pixel, 3), 0);
  EXPECT_EQ(pixel[0], 10);
  EXPECT_EQ(pixel[2], 30);
  QVDocRelease(second);
}

// The paged decode of a JPEG at the scale a box asks, fitted band by band: the fit road's pixels
// before its decode went into rows in memory.
QImage PagedFit(const QString& path, QSize box) {
  const QByteArray bytes = QFile::encodeName(path);
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                         bytes.size(), false);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{box.width(), box.height()});
  QVDocRef doc = nullptr;
  const int read = QVImageFormatGetPreviews2(url, options, nullptr, &doc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  QImage picture;
  QVImageRef image = read == 0 && doc ? QVDocGetBestPreview(doc) : nullptr;
  if (image && QVImageGetDataSourceType(image) == kQVImageDataSourceTiled) {
    QVPreviewRowFit fit(box);
    if (fit.fitImage(image) != 0 || fit.finish(&picture) != 0) picture = QImage();
  }
  if (doc) QVDocRelease(doc);
  return picture;
}

bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 3) != 0) return false;
  return true;
}

// The fit road's JPEG decode goes into rows in memory: a half decode that needs no fitting is
// the picture itself, shared with the document and kept alive past the decode's document; every
// fit has the pixels of the paged decode fitted band by band; a writer of the picture gets its
// own pixels, so the document's stay as decoded whichever of the two goes first.
TEST(LargeFitRoad, AJpegsReducedDecodeIsThePictureWithThePagedDecodesPixels) {
  const struct {
    QSize box;
    QSize picture;
  } cases[] = {
      {{3000, 2000}, {3000, 2000}},  // the half decode as it is
      {{2000, 2000}, {2000, 1333}},  // the half decode fitted
      {{700, 700}, {700, 467}},      // the eighth (750 x 500) fitted
  };
  const QString path = Fixtures::file("full.jpg");
  for (const auto& c : cases) {
    for (const bool docFirst : {true, false}) {
      SCOPED_TRACE(
          QStringLiteral("%1x%2 doc first %3").arg(c.box.width()).arg(c.box.height()).arg(docFirst).toStdString());
      const QImage expected = PagedFit(path, c.box);
      ASSERT_EQ(expected.size(), c.picture);
      QVPreviewLargeResult result = QVPreviewRenderLarge::fit(path, c.box, nullptr);
      ASSERT_EQ(result.error, 0);
      ASSERT_NE(result.doc, nullptr);
      EXPECT_TRUE(SamePixels(result.picture, expected));
      QVImageRef image = QVDocGetCompositeOrFirstLayerImage(result.doc);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(QVImageLockBuffer(image), static_cast<const void*>(result.picture.constBits()));
      QVImageUnlockBuffer(image);
      if (docFirst) {
        QVDocRelease(result.doc);
        EXPECT_TRUE(SamePixels(result.picture, expected));
        result.picture = QImage();
        continue;
      }
      result.picture.fill(Qt::black);
      result.picture = QImage();
      QImage read(c.picture, QImage::Format_RGB888);
      ASSERT_EQ(QVImageRead(image, _QVRect{0, 0, c.picture.width(), c.picture.height()}, 0, 2, read.bits(),
                            read.bytesPerLine()),
                0);
      EXPECT_TRUE(SamePixels(read, expected));
      QVDocRelease(result.doc);
    }
  }
}

TEST(LargeDocuments, WhatTheLargeViewsCanDraw) {
  const struct {
    int planes, depth;
    QSize size;
    bool supported;
  } cases[] = {{3, 8, {64, 48}, true}, {4, 16, {10, 10}, true}, {1, 8, {5, 5}, true}, {3, 32, {4, 4}, true}};
  for (const auto& c : cases) {
    QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, c.size.width(), c.size.height()}, kQVColorSpaceRGB, c.depth,
                                         c.planes, 1, 72, 72);
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, c.size.width(), c.size.height()}, c.depth, c.planes,
                                       c.planes == 1 ? kQVColorSpaceGray : kQVColorSpaceRGB, 0,
                                       kQVImageDataSourceMemory, &image),
              0);
    QVDocSetCompositeImage(doc, image);
    QVImageRelease(image);
    EXPECT_EQ(QVPreviewSvcEntry::isFileSupported(doc), c.supported) << c.planes << " " << c.depth;
    QVDocRelease(doc);
  }
  QVDocRef empty = QVDocCreate();
  EXPECT_FALSE(QVPreviewSvcEntry::isFileSupported(empty));
  QVDocRelease(empty);
  EXPECT_FALSE(QVPreviewSvcEntry::isFileSupported(nullptr));
}

}  // namespace
