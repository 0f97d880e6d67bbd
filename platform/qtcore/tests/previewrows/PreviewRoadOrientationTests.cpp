// Every road of a preview hands its picture over upright for each of the eight EXIF orientations:
// a raw's embedded preview, its raw decode, half-size proxy and full render, the best preview of
// the file's own read, a JPEG's reduced decode and stored composite, each turned or mirrored as
// tagged (stored standing, so a turn that swaps the sides shows it lying); and a preview the camera
// stored turned already is not turned again.
#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVPreviewPicture.h"
#include "QVPreviewRender.h"
#include "QVPreviewRenderLarge.h"
#include "RawEngineTestFiles.h"
#include "SpawnProgram.h"

namespace {

// The fixtures, made once before the first test (make_oriented.py).
class OrientedFixtures : public ::testing::Environment {
 public:
  void SetUp() override {
    folder() = new QTemporaryDir;
    ASSERT_TRUE(folder()->isValid());
    ASSERT_TRUE(zelktest::SpawnProgram(
        "/usr/bin/python3",
        {ZELK_SOURCE_DIR "/platform/qtcore/tests/previewrows/make_oriented.py", folder()->path().toStdString()}));
  }
  void TearDown() override {
    delete folder();
    folder() = nullptr;
  }
  static QString file(const QString& name) { return folder()->path() + QLatin1Char('/') + name; }

 private:
  static QTemporaryDir*& folder() {
    static QTemporaryDir* dir = nullptr;
    return dir;
  }
};
::testing::Environment* const kOrientedFixtures = ::testing::AddGlobalTestEnvironment(new OrientedFixtures);

const QSize kBox(640, 640);

// The picture a large road's document holds.
QImage DocPicture(QVPreviewLargeResult result) {
  QImage picture;
  QVImageRef image = result.doc ? QVDocGetCompositeOrFirstLayerImage(result.doc) : nullptr;
  if (!result.error && image) EXPECT_EQ(QVPreviewPicture::fromImage(image, &picture), 0);
  if (result.doc) QVDocRelease(result.doc);
  return picture;
}

// The best preview of a file read for its previews at the box, as the edit module reads the
// picture it shows while a photo opens.
QImage FilePreviewPicture(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(name.constData()),
                                                         name.size(), false);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewAny | kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, _QVSize{kBox.width(), kBox.height()});
  QVDocRef doc = nullptr;
  const int err = QVImageFormatCreateDocFromFile(url, nullptr, options, &doc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  QImage picture;
  QVImageRef image = !err && doc ? QVDocGetBestPreview(doc) : nullptr;
  if (image) EXPECT_EQ(QVPreviewPicture::fromImage(image, &picture), 0);
  if (doc) QVDocRelease(doc);
  return picture;
}

using Road = std::function<QImage(const QString&)>;

struct NamedRoad {
  const char* name;
  Road road;
};

std::vector<NamedRoad> RawRoads() {
  return {
      {"render (embedded)", [](const QString& f) { return QVPreviewRender::render(f, kBox, nullptr).picture; }},
      {"renderEmbedded", [](const QString& f) { return QVPreviewRender::renderEmbedded(f, kBox, nullptr).picture; }},
      {"renderRawData (raw-decode)",
       [](const QString& f) { return QVPreviewRender::renderRawData(f, kBox, nullptr).picture; }},
      {"rawProxy", [](const QString& f) { return DocPicture(QVPreviewRenderLarge::rawProxy(f, 1, nullptr)); }},
      {"fullSize (raw-render)",
       [](const QString& f) { return DocPicture(QVPreviewRenderLarge::fullSize(f, 1, nullptr)); }},
      {"fit", [](const QString& f) { return DocPicture(QVPreviewRenderLarge::fit(f, kBox, nullptr)); }},
      {"the file's previews", FilePreviewPicture},
  };
}

std::vector<NamedRoad> JpegRoads() {
  return {
      {"render (reduced-decode)", [](const QString& f) { return QVPreviewRender::render(f, kBox, nullptr).picture; }},
      {"fullSize (composite)",
       [](const QString& f) { return DocPicture(QVPreviewRenderLarge::fullSize(f, 1, nullptr)); }},
      {"fit", [](const QString& f) { return DocPicture(QVPreviewRenderLarge::fit(f, kBox, nullptr)); }},
  };
}

// The colour a corner of a picture shows: a pixel a sixth in from each side.
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
QColor At(const QImage& picture, Corner corner) {
  const int w = picture.width(), h = picture.height();
  const int x = corner == kTopLeft || corner == kBottomLeft ? w / 6 : w - 1 - w / 6;
  const int y = corner == kTopLeft || corner == kTopRight ? h / 6 : h - 1 - h / 6;
  return picture.pixelColor(x, y);
}
int Distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
std::string Text(const QColor& c) {
  return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// Where the stored picture's top-left and top-right corners show once the orientation is applied.
struct Shown {
  int orientation;
  Corner topLeft;
  Corner topRight;
};
const Shown kShown[] = {
    {1, kTopLeft, kTopRight},       {2, kTopRight, kTopLeft},   {3, kBottomRight, kBottomLeft},
    {4, kBottomLeft, kBottomRight}, {5, kTopLeft, kBottomLeft}, {6, kTopRight, kBottomRight},
    {7, kBottomRight, kTopRight},   {8, kBottomLeft, kTopLeft},
};

// Each road's picture of the file tagged 1 (as stored, standing) against its picture of the same
// file tagged 2 to 8: the sides swapped for 5 to 8, the stored corners where the tag puts them.
void ExpectEveryOrientationUpright(const char* kind, const std::vector<NamedRoad>& roads) {
  for (const NamedRoad& road : roads) {
    SCOPED_TRACE(road.name);
    const QImage stored = road.road(OrientedFixtures::file(QStringLiteral("o1.%1").arg(kind)));
    ASSERT_FALSE(stored.isNull());
    ASSERT_LT(stored.width(), stored.height()) << "stored standing";
    const QColor topLeft = At(stored, kTopLeft), topRight = At(stored, kTopRight);
    ASSERT_GT(Distance(topLeft, topRight), 100) << Text(topLeft) << " against " << Text(topRight);
    for (const Shown& shown : kShown) {
      SCOPED_TRACE(shown.orientation);
      const QImage picture =
          road.road(OrientedFixtures::file(QStringLiteral("o%1.%2").arg(shown.orientation).arg(kind)));
      ASSERT_FALSE(picture.isNull());
      EXPECT_EQ(picture.size(), shown.orientation >= 5 ? stored.size().transposed() : stored.size());
      EXPECT_LT(Distance(At(picture, shown.topLeft), topLeft), 40)
          << "the stored top left shows " << Text(At(picture, shown.topLeft)) << ", not " << Text(topLeft);
      EXPECT_LT(Distance(At(picture, shown.topRight), topRight), 40)
          << "the stored top right shows " << Text(At(picture, shown.topRight)) << ", not " << Text(topRight);
    }
  }
}

TEST(PreviewRoadOrientation, EveryRoadOfARawTurnsAndMirrorsItsPictureAsTagged) {
  SetRawEngineFiles();
  ExpectEveryOrientationUpright("dng", RawRoads());
}

TEST(PreviewRoadOrientation, EveryRoadOfAJpegTurnsAndMirrorsItsPictureAsTagged) {
  ExpectEveryOrientationUpright("jpg", JpegRoads());
}

TEST(PreviewRoadOrientation, APreviewTheCameraStoredTurnedIsNotTurnedAgain) {
  SetRawEngineFiles();
  // The sensor lies (180 x 120) and is tagged 6; its preview stands already.
  const QImage embedded =
      QVPreviewRender::renderEmbedded(OrientedFixtures::file(QStringLiteral("camera6.dng")), kBox, nullptr).picture;
  EXPECT_EQ(embedded.size(), QSize(60, 90));
  // The raw decode of the same sensor turns it to stand as well.
  const QImage decoded =
      QVPreviewRender::renderRawData(OrientedFixtures::file(QStringLiteral("camera6.dng")), kBox, nullptr).picture;
  EXPECT_EQ(decoded.size(), QSize(120, 180));
}

}  // namespace
