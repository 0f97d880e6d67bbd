// The time-lapse's photo filter over a real catalogue (orientation, proportions, the sync
// service), the frame formatter's letterbox and fill rectangles and pixels, the exposure and
// blend operations, the movie's name, the encoder settings and the frame arithmetic.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "TimelapseSupport.h"

namespace {

using timelapsetest::TimelapseServices;

// Letterbox fits the whole photo: 4000x3000 at height 1080 is 1440 wide, which leaves 240 on
// either side. Filling cuts a band from the photo: 4000 x 0.563 = 2252 rows, starting at (3000 -
// 2252) / 2 = 374. For 3840x2160 the rounded ratio would ask for 2161 rows, more than there are,
// so the expected crop is the whole photo.
TEST(TimelapseFrames, LetterboxAndFillRectangles) {
  struct {
    QSize source;
    QSize frame;
    QRect letterbox;
    QRect crop;
  } cases[] = {
      // 4:3: the crop's ratio is rounded to three decimals (0.5625 to 0.563).
      {{4000, 3000}, {1920, 1080}, {240, 0, 1440, 1080}, {0, 374, 4000, 2252}},
      // 3:2.
      {{6000, 4000}, {1920, 1080}, {150, 0, 1620, 1080}, {0, 311, 6000, 3378}},
      // 16:9 is scaled whole both ways.
      {{3840, 2160}, {1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 3840, 2160}},
      // A portrait source: bars at the sides, a band across the middle when filling.
      {{3000, 4000}, {1280, 720}, {370, 0, 540, 720}, {0, 1155, 3000, 1689}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HMTimelapse::letterboxRect(c.source, c.frame), c.letterbox) << c.source.width();
    EXPECT_EQ(HMTimelapse::cropRect(c.source, c.frame), c.crop) << c.source.width();
  }
}

TEST(TimelapseFrames, FormattedPixelsOfBothModes) {
  // A 4:3 source: red, with a blue band at the top quarter that filling crops away.
  QImage source(400, 300, QImage::Format_RGB888);
  // Filling keeps 225 of the 300 rows, from row 37 on, so the 30 blue rows drawn next fall outside
  // the crop. With letterbox the photo is 240 wide in the 320 frame, with bars of 40, and frame
  // row 3 comes from about photo row 5, inside the blue.
  source.fill(QColor(200, 20, 20));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 400; ++x) source.setPixelColor(x, y, QColor(20, 20, 200));
  QImage frame(320, 180, QImage::Format_RGB888);
  frame.fill(Qt::black);
  ASSERT_EQ(HMTimelapse::formatFrame(source, frame, true, QRect(0, 0, 320, 180)), 0);
  EXPECT_EQ(frame.pixelColor(10, 90), QColor(Qt::black)) << "the bar at the side";
  EXPECT_NEAR(frame.pixelColor(160, 120).red(), 200, 3);
  EXPECT_NEAR(frame.pixelColor(160, 3).blue(), 200, 3) << "letterbox keeps the top";
  // Blackened again so that nothing left over from the letterbox pass can satisfy the checks on
  // the filled frame.
  frame.fill(Qt::black);
  ASSERT_EQ(HMTimelapse::formatFrame(source, frame, false, QRect(0, 0, 320, 180)), 0);
  EXPECT_NEAR(frame.pixelColor(2, 90).red(), 200, 3) << "filled to the edge";
  EXPECT_NEAR(frame.pixelColor(160, 1).red(), 200, 3) << "the cropped top is gone";
  EXPECT_EQ(HMTimelapse::formatFrame(QImage(), frame, false, QRect(0, 0, 320, 180)), 1005);
}

// The exposure factor rounds and stops at 255: 0.5 x 1 gives 1, and 1.2 x 250 gives 255. The blend
// cuts the fraction off instead: halfway between 10 and 21 is 15.5 and gives 15.
TEST(TimelapseFrames, ExposureAndBlendBytes) {
  struct {
    float factor;
    uint8_t in;
    uint8_t out;
  } cases[] = {{1.2f, 100, 120}, {1.2f, 250, 255}, {0.5f, 1, 1}, {0.5f, 0, 0}, {0.8f, 255, 204}};
  for (const auto& c : cases) {
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(QColor(c.in, c.in, c.in));
    HMTimelapse::adjustExposure(image, c.factor);
    // The last pixel is read on purpose. QImage pads each 9-byte row to 12, so code that ran
    // through 18 bytes in one go would stop short of it.
    EXPECT_EQ(image.pixelColor(2, 1).green(), c.out) << c.factor << " " << int(c.in);
  }
  const uint8_t first[] = {10, 0, 255, 100};
  const uint8_t second[] = {21, 255, 0, 100};
  uint8_t out[4] = {0};
  HMTimelapse::blend(first, second, out, 4, 0.5f);
  EXPECT_EQ(out[0], 15);
  EXPECT_EQ(out[3], 100);
  // The factor is the second picture's share: 0 gives the first unchanged, 1 the second.
  HMTimelapse::blend(first, second, out, 4, 0.0f);
  EXPECT_EQ(out[1], 0);
  HMTimelapse::blend(first, second, out, 4, 1.0f);
  EXPECT_EQ(out[1], 255);
}

// The photo's extension is replaced by the movie's, .mov for codec 3 and .mp4 for codec 1. If the
// name is taken, a space and the first free number follow it, so an existing movie is not
// overwritten.
TEST(TimelapseFrames, MovieNameBesideTheSource) {
  QTemporaryDir dir;
  QVRef<HMTimelapseParams> params(new HMTimelapseParams);
  params->codec = 3;
  const QVQtPath source(dir.filePath("IMG_0001.CR2"));
  EXPECT_EQ(HMTimelapse::createOutputPath(source, *params.get()).path(), dir.filePath("IMG_0001.mov"));
  // Opening for writing creates an empty file, which is enough: only its existence counts.
  QFile(dir.filePath("IMG_0001.mov")).open(QIODevice::WriteOnly);
  EXPECT_EQ(HMTimelapse::createOutputPath(source, *params.get()).path(), dir.filePath("IMG_0001 1.mov"));
  QFile(dir.filePath("IMG_0001 1.mov")).open(QIODevice::WriteOnly);
  EXPECT_EQ(HMTimelapse::createOutputPath(source, *params.get()).path(), dir.filePath("IMG_0001 2.mov"));
  params->codec = 1;
  // The .mov files do not stand in the way, as only the full name with its extension is compared.
  EXPECT_EQ(HMTimelapse::createOutputPath(source, *params.get()).path(), dir.filePath("IMG_0001.mp4"));
}

// The record counts from 1 and the encoder from 0, and quality also runs the other way: 3, 2, 1
// become 0, 1, 2. The two sides list their fields in a different order, so read a row with care:
// codec 3, quality 1, resolution 4, framerate 3 gives kind 2, rate 2, size 3, quality 2.
TEST(TimelapseFrames, EncoderSettingsOfTheRecord) {
  struct {
    int32_t codec, quality, resolution, framerate;
    int rc;
    QVVideoTimeLapseSettings settings;
  } cases[] = {
      {1, 3, 2, 1, 0, {0, 0, 1, 0}},    {3, 1, 4, 3, 0, {2, 2, 3, 2}},    {1, 2, 1, 2, 0, {0, 1, 0, 1}},
      {2, 3, 2, 1, 1025, {7, 0, 1, 0}}, {1, 3, 5, 1, 1025, {0, 0, 7, 0}}, {1, 0, 2, 4, 1025, {0, 7, 1, 7}},
  };
  for (const auto& c : cases) {
    QVRef<HMTimelapseParams> params(new HMTimelapseParams);
    params->codec = c.codec;
    params->quality = c.quality;
    params->resolution = c.resolution;
    params->framerate = c.framerate;
    // A field outside its list keeps what it held.
    QVVideoTimeLapseSettings settings{7, 7, 7, 7};
    // A bad field gives 1025 but does not stop the others from being filled in. The starting 7
    // lies outside the lists, so it shows which fields were left alone.
    EXPECT_EQ(HMTimelapse::createSettings(settings, *params.get()), c.rc) << c.codec;
    EXPECT_EQ(settings.kind, c.settings.kind) << c.codec;
    EXPECT_EQ(settings.frameRateIndex, c.settings.frameRateIndex) << c.codec;
    EXPECT_EQ(settings.sizeIndex, c.settings.sizeIndex) << c.codec;
    EXPECT_EQ(settings.qualityIndex, c.settings.qualityIndex) << c.codec;
  }
}

TEST(TimelapseFrames, FrameArithmetic) {
  struct {
    double speed;
    int step;
    int frames;  // of ten photos
  } speeds[] = {{0.25, 4, 2}, {0.5, 2, 5}, {1, 1, 10}, {2, 1, 20}, {3, 1, 30}, {4, 1, 40}};
  for (const auto& c : speeds) {
    EXPECT_EQ(HMTimelapse::thinningStep(c.speed), c.step) << c.speed;
    EXPECT_EQ(HMTimelapse::totalFrames(10, c.speed), c.frames) << c.speed;
  }
  struct {
    int frame;
    double speed;
    int photo;
  } frames[] = {{3, 0.5, 6}, {1, 0.25, 4}, {0, 4, 0}, {3, 4, 0},   {4, 4, 1},
                {39, 4, 9},  {5, 2, 2},    {9, 1, 9}, {200, 1, 9}, {-1, 1, 0}};
  for (const auto& c : frames) EXPECT_EQ(HMTimelapse::photoOfFrame(c.frame, c.speed, 10), c.photo) << c.frame;
}

class TimelapseFilter : public TimelapseServices {};

// The source photo sets the orientation and the proportions that the others must match, and the
// order of the list is kept. An accepted selection leaves the message untouched.
TEST_F(TimelapseFilter, OrientationAndProportionsDecide) {
  QImage wide(600, 400, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  QImage tall(400, 600, QImage::Format_RGB32);
  tall.fill(Qt::gray);
  QImage nearly(602, 400, QImage::Format_RGB32);  // 1.505: within 0.01 of 1.5
  nearly.fill(Qt::gray);
  QImage off(608, 400, QImage::Format_RGB32);  // 1.52
  off.fill(Qt::gray);
  const QVExploreKey a = Catalogue(wide, "a.jpg");
  const QVExploreKey b = Catalogue(tall, "b.jpg");
  const QVExploreKey c = Catalogue(nearly, "c.jpg");
  const QVExploreKey d = Catalogue(off, "d.jpg");
  const QVExploreKey e = Catalogue(wide, "e.jpg");
  QList<QVExploreKey> valid;
  QString message = QStringLiteral("unchanged");
  EXPECT_EQ(HMTimelapse::filterPhotos(a, {a, b, c, d, e}, valid, message), 0);
  EXPECT_EQ(valid, (QList<QVExploreKey>{a, c, e}));
  EXPECT_EQ(message, QStringLiteral("unchanged"));
  // The portrait source keeps only itself.
  EXPECT_EQ(HMTimelapse::filterPhotos(b, {a, b, c, d, e}, valid, message), 0);
  // The earlier result is replaced, not added to. A single remaining photo still returns 0 here,
  // so a caller that needs two must count them itself.
  EXPECT_EQ(valid, (QList<QVExploreKey>{b}));
}

// The filter stops at the first sync photo: a, before it, stays in the list, while b, after it, is
// never reached although it matches. Only the start of the message is compared, as more text
// follows it.
TEST_F(TimelapseFilter, ASyncPhotoStopsTheFilter) {
  QImage wide(600, 400, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  const QVExploreKey a = Catalogue(wide, "a.jpg");
  const QVExploreKey b = Catalogue(wide, "b.jpg");
  const QVExploreKey remote(QVExploreKey::kOriginSync, QStringLiteral("remote-1"));
  QList<QVExploreKey> valid;
  QString message;
  EXPECT_EQ(HMTimelapse::filterPhotos(a, {a, remote, b}, valid, message), 1088);
  EXPECT_EQ(valid, (QList<QVExploreKey>{a}));
  EXPECT_TRUE(message.startsWith("Time-Lapse does not accept photos from ")) << message.toStdString();
}

TEST_F(TimelapseFilter, NothingUsableSaysSo) {
  QList<QVExploreKey> valid;
  QString message;
  // No particular code is asked for, only a failure. The text is the one the dialog shows for too
  // few photos, so changing it affects the dialog's tests too.
  EXPECT_NE(HMTimelapse::filterPhotos(QVExploreKey(), {}, valid, message), 0);
  EXPECT_TRUE(valid.isEmpty());
  EXPECT_EQ(message, QStringLiteral("There are not enough valid photos to create a Time-Lapse."));
}

}  // namespace
