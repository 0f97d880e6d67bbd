// The export's pixel steps: a box of another shape filled from the photo's centre or fitted on
// white, never distorted, the photo turned clockwise to the box's orientation when asked; every
// rule's size, its values out of range refused and "Don't Enlarge" kept by all; with the export
// logging on, each step's line; output sharpening: an edge gains its overshoot, a flat area and
// differences under the threshold stay, a sharpening that is off or of amount 0 changes nothing;
// a logo read once per export, a missing one and one declaring more pixels than the decoders take;
// the standard resampling methods as the core's blit of the same number (3 bicubic).
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportRunner.h"
#include "HMExportRunnerCache.h"
#include "HMExportWatermarkEntry.h"
#include "HMExportWatermarkParams.h"
#include "QVImage.h"
#include "ZelkTestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A 32 x 8 picture dark on the left, light on the right, with a faint ripple on the light side.
QImage Edge() {
  QImage picture(32, 8, QImage::Format_RGB888);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const int level = x < 16 ? 60 : 180 + ((x % 2) ? 1 : -1);
      picture.setPixelColor(x, y, QColor(level, level, level));
    }
  return picture;
}

TEST(ImageSteps, SharpeningSteepensAnEdgeAndLeavesWhatIsUnderTheThreshold) {
  const struct {
    const char* what;
    bool enabled;
    int amount;
    double radius;
    int threshold;
    bool edgeChanges;   // the pixels beside the edge move apart
    bool rippleStays;   // the faint ripple far from the edge is left as it was
  } cases[] = {
      {"off", false, 100, 1.0, 0, false, true},
      {"amount 0", true, 0, 1.0, 0, false, true},
      {"screen", true, 100, 1.0, 4, true, true},
      {"no threshold", true, 100, 1.0, 0, true, false},
  };
  const QImage before = Edge();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->sharpeningParams()->setEnabled(c.enabled);
    params->sharpeningParams()->setAmount(c.amount);
    params->sharpeningParams()->setRadius(c.radius);
    params->sharpeningParams()->setThreshold(c.threshold);
    QImage picture = Edge();
    ASSERT_EQ(HMExportRunner::sharpen(params.get(), picture), 0);
    const int dark = QColor(picture.pixel(15, 4)).red(), light = QColor(picture.pixel(16, 4)).red();
    EXPECT_EQ(dark < 60 && light > 181, c.edgeChanges) << dark << " " << light;
    EXPECT_EQ(picture.pixel(28, 4) == before.pixel(28, 4) && picture.pixel(29, 4) == before.pixel(29, 4), c.rippleStays);
    // A flat area far from the edge never moves.
    EXPECT_EQ(QColor(picture.pixel(2, 4)).red(), 60);
  }
}

// A 300 x 200 photo: red in its outer thirds, green in its middle third.
QImage Thirds() {
  QImage picture(300, 200, QImage::Format_RGB888);
  picture.fill(QColor(220, 20, 20));
  for (int y = 0; y < 200; ++y)
    for (int x = 100; x < 200; ++x) picture.setPixelColor(x, y, QColor(20, 200, 20));
  return picture;
}

TEST(ImageSteps, ABoxOfAnotherShapeIsFilledFromTheCentreOrFittedOnWhite) {
  const struct {
    const char* what;
    int crop;
    int width, height;
    QSize size;
    QPoint probe;
    QColor expected;
  } cases[] = {
      // Fill 100 x 100 from a 300 x 200 photo: its centred 200 x 200, so the green band is half
      // the width (from 25 to 75).
      {"fill middle", HMExportResizeParams::kFillDimensions, 100, 100, QSize(100, 100), QPoint(50, 50), QColor(20, 200, 20)},
      {"fill edge", HMExportResizeParams::kFillDimensions, 100, 100, QSize(100, 100), QPoint(10, 50), QColor(220, 20, 20)},
      // Fit 100 x 100: the whole photo at 100 x 67, from y 16, on white.
      {"fit band", HMExportResizeParams::kFitInDimensions, 100, 100, QSize(100, 100), QPoint(50, 5), QColor(255, 255, 255)},
      {"fit photo", HMExportResizeParams::kFitInDimensions, 100, 100, QSize(100, 100), QPoint(50, 50), QColor(20, 200, 20)},
      {"fit left", HMExportResizeParams::kFitInDimensions, 100, 100, QSize(100, 100), QPoint(10, 50), QColor(220, 20, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params(new HMExportParams2());
    HMExportResizeParams* resize = params->resizeParams();
    resize->setEnabled(true);
    resize->setType(HMExportResizeParams::kDimensions);
    resize->setWidth(float(c.width));
    resize->setHeight(float(c.height));
    resize->setCrop(c.crop);
    QImage picture = Thirds();
    ASSERT_EQ(HMExportRunner::resize(params.get(), picture), 0);
    EXPECT_EQ(picture.size(), c.size);
    const QColor got = picture.pixelColor(c.probe);
    EXPECT_NEAR(got.red(), c.expected.red(), 12) << got.name().toStdString();
    EXPECT_NEAR(got.green(), c.expected.green(), 12) << got.name().toStdString();
  }
  // The fitted photo keeps its shape: 67 rows of it between white bands at 16 and 83.
  QVRef<HMExportParams2> params(new HMExportParams2());
  HMExportResizeParams* resize = params->resizeParams();
  resize->setEnabled(true);
  resize->setType(HMExportResizeParams::kDimensions);
  resize->setWidth(100);
  resize->setHeight(100);
  resize->setCrop(HMExportResizeParams::kFitInDimensions);
  QImage fitted = Thirds();
  ASSERT_EQ(HMExportRunner::resize(params.get(), fitted), 0);
  EXPECT_EQ(fitted.pixelColor(50, 15), QColor(255, 255, 255));
  EXPECT_NE(fitted.pixelColor(50, 17), QColor(255, 255, 255));
  EXPECT_NE(fitted.pixelColor(50, 82), QColor(255, 255, 255));
  EXPECT_EQ(fitted.pixelColor(50, 84), QColor(255, 255, 255));
}

// The preset's resize settings on the 300 x 200 picture; the step's code and the picture's size.
struct ResizeCase {
  const char* what;
  std::function<void(HMExportResizeParams*)> set;
  int code;
  QSize size;
};

TEST(ImageSteps, EveryRuleGivesItsSizeRefusesValuesOutOfRangeAndNeverEnlargesWhenAskedNotTo) {
  using R = HMExportResizeParams;
  const ResizeCase cases[] = {
      {"long edge", [](R* r) { r->setType(R::kLongEdge), r->setResizeByLongEdge(150); }, 0, QSize(150, 100)},
      {"short edge", [](R* r) { r->setType(R::kShortEdge), r->setResizeByShortEdge(50); }, 0, QSize(75, 50)},
      {"width", [](R* r) { r->setType(R::kWidth), r->setWidth(60), r->setHeight(0); }, 0, QSize(60, 40)},
      {"height", [](R* r) { r->setType(R::kHeight), r->setWidth(0), r->setHeight(40); }, 0, QSize(60, 40)},
      {"percentage 50", [](R* r) { r->setType(R::kPercentage), r->setPercentage(50); }, 0, QSize(150, 100)},
      {"percentage 400 is the most", [](R* r) { r->setType(R::kPercentage), r->setPercentage(400); }, 0,
       QSize(1200, 800)},
      {"percentage 401", [](R* r) { r->setType(R::kPercentage), r->setPercentage(401); }, 1005, QSize(300, 200)},
      {"percentage 0", [](R* r) { r->setType(R::kPercentage), r->setPercentage(0); }, 1005, QSize(300, 200)},
      {"megapixels 0", [](R* r) { r->setType(R::kMegapixels), r->setMegapixels(0); }, 1005, QSize(300, 200)},
      {"resolution 0", [](R* r) { r->setType(R::kLongEdge), r->setResizeByLongEdge(150), r->setResolution(0); }, 1005,
       QSize(300, 200)},
      // "Don't Enlarge" holds for every rule, the percentage too.
      {"long edge above the photo's, don't enlarge",
       [](R* r) { r->setType(R::kLongEdge), r->setResizeByLongEdge(400), r->setDontEnlarge(true); }, 0,
       QSize(300, 200)},
      {"long edge above the photo's", [](R* r) { r->setType(R::kLongEdge), r->setResizeByLongEdge(450); }, 0,
       QSize(450, 300)},
      {"percentage 150, don't enlarge",
       [](R* r) { r->setType(R::kPercentage), r->setPercentage(150), r->setDontEnlarge(true); }, 0, QSize(300, 200)},
      {"a megapixel, don't enlarge",
       [](R* r) { r->setType(R::kMegapixels), r->setMegapixels(1), r->setDontEnlarge(true); }, 0, QSize(300, 200)},
      {"percentage 50, don't enlarge",
       [](R* r) { r->setType(R::kPercentage), r->setPercentage(50), r->setDontEnlarge(true); }, 0, QSize(150, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params(new HMExportParams2());
    HMExportResizeParams* resize = params->resizeParams();
    resize->setEnabled(true);
    resize->setDimensionUnits(HMExportResizeParams::kPixels);
    c.set(resize);
    QImage picture = Thirds();
    EXPECT_EQ(HMExportRunner::resize(params.get(), picture), c.code);
    EXPECT_EQ(picture.size(), c.size);
  }
}

TEST(ImageSteps, WithTheExportLoggingOnEachStepLogsWhatItDoes) {
  using R = HMExportResizeParams;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString logo = dir.filePath("logo.png");
  QImage mark(8, 4, QImage::Format_ARGB32);
  mark.fill(QColor(255, 255, 255));
  ASSERT_TRUE(mark.save(logo));
  const struct {
    const char* what;
    std::function<void(HMExportParams2*)> set;
    std::vector<std::string> lines;
  } cases[] = {
      {"long edge", [](HMExportParams2* p) { p->resizeParams()->setType(R::kLongEdge), p->resizeParams()->setResizeByLongEdge(150); },
       {"Export: Resizing method is: Long Edge.\n", "Export: Resizing photo 100% p.jpg from 300,200 to 150,100.\n"}},
      {"percentage",
       [](HMExportParams2* p) { p->resizeParams()->setType(R::kPercentage), p->resizeParams()->setPercentage(50); },
       {"Export: Resizing method is: Percentage.\n", "Export: Going to resize by 50.000000 percent.\n"}},
      {"megapixels",
       [](HMExportParams2* p) {
         p->resizeParams()->setType(R::kMegapixels), p->resizeParams()->setMegapixels(1),
             p->resizeParams()->setDontEnlarge(true);
       },
       {"Export: Going to resize to 1 megapixels.\n",
        "Export: Image 100% p.jpg is smaller than the output resize. Skipping resizing step.\n"}},
      {"fill",
       [](HMExportParams2* p) {
         p->resizeParams()->setType(R::kDimensions), p->resizeParams()->setWidth(100), p->resizeParams()->setHeight(100),
             p->resizeParams()->setCrop(R::kFillDimensions);
       },
       {"Export: Adusting ratio for 100% p.jpg. Copying from 50,0,200,200.\n"}},
      {"sharpening",
       [](HMExportParams2* p) {
         p->sharpeningParams()->setEnabled(true), p->sharpeningParams()->setAmount(60),
             p->sharpeningParams()->setRadius(1.5), p->sharpeningParams()->setThreshold(2);
       },
       {"Export: Sharpening image with amount=60 r=1.500000 threshold=2.\n"}},
      {"logo watermark",
       [&logo](HMExportParams2* p) {
         p->watermarkParams()->setEnabled(true);
         QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
         entry->setType(HMExportWatermarkEntry::kImage);
         entry->setLogo(logo, true);
         entry->setSize(20);
         entry->setOpacity(50);
         p->watermarkParams()->addEntry(entry.get());
       },
       {"Export: Applying watermark.\n", "Export: Watermark rect  is "}},
  };
  for (int level : {1, 0}) {
    HMExportMgr::setLoggingLevel(level);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at level " + std::to_string(level));
      QVRef<HMExportParams2> params(new HMExportParams2());
      params->resizeParams()->setEnabled(true);
      params->resizeParams()->setType(R::kNone);
      c.set(params.get());
      QImage picture = Thirds();
      zelktest::LogCapture log;
      ASSERT_EQ(HMExportRunner::resize(params.get(), picture, "100% p.jpg"), 0);
      ASSERT_EQ(HMExportRunner::watermark(params.get(), picture), 0);
      ASSERT_EQ(HMExportRunner::sharpen(params.get(), picture), 0);
      for (const std::string& line : c.lines) EXPECT_EQ(log.Count(line), level > 0 ? 1 : 0) << line << log.All();
    }
  }
  HMExportMgr::setLoggingLevel(0);
}

// A 300 x 200 picture red, green and blue from left to right.
QImage Bands() {
  QImage picture(300, 200, QImage::Format_RGB888);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      picture.setPixelColor(x, y, x < 100 ? QColor(220, 20, 20) : x < 200 ? QColor(20, 200, 20) : QColor(20, 20, 220));
  return picture;
}

TEST(ImageSteps, RotateToMatchTurnsAPhotoOfTheOtherOrientationClockwiseIntoTheBox) {
  const struct {
    const char* what;
    bool rotate;
    int width, height;
    QSize size;
    QPoint probe;
    QColor expected;
  } cases[] = {
      // Turned clockwise the photo is 200 x 300 with its left (red) band on top: the box's shape,
      // so the whole photo fills the box.
      {"turned: red on top", true, 100, 150, QSize(100, 150), QPoint(50, 10), QColor(220, 20, 20)},
      {"turned: green in the middle", true, 100, 150, QSize(100, 150), QPoint(10, 75), QColor(20, 200, 20)},
      {"turned: blue below", true, 100, 150, QSize(100, 150), QPoint(90, 140), QColor(20, 20, 220)},
      // Not asked: fitted upright, with white above and below.
      {"upright", false, 100, 150, QSize(100, 150), QPoint(50, 10), QColor(255, 255, 255)},
      // A box of the photo's orientation needs no turn.
      {"same orientation", true, 150, 100, QSize(150, 100), QPoint(10, 50), QColor(220, 20, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QVRef<HMExportParams2> params(new HMExportParams2());
    HMExportResizeParams* resize = params->resizeParams();
    resize->setEnabled(true);
    resize->setType(HMExportResizeParams::kDimensions);
    resize->setDimensionUnits(HMExportResizeParams::kPixels);
    resize->setWidth(float(c.width));
    resize->setHeight(float(c.height));
    resize->setCrop(HMExportResizeParams::kFitInDimensions);
    resize->setRotateToMatch(c.rotate);
    QImage picture = Bands();
    ASSERT_EQ(HMExportRunner::resize(params.get(), picture), 0);
    EXPECT_EQ(picture.size(), c.size);
    const QColor got = picture.pixelColor(c.probe);
    EXPECT_NEAR(got.red(), c.expected.red(), 12) << got.name().toStdString();
    EXPECT_NEAR(got.green(), c.expected.green(), 12) << got.name().toStdString();
    EXPECT_NEAR(got.blue(), c.expected.blue(), 12) << got.name().toStdString();
  }
}

TEST(ImageSteps, AWatermarksTextTakesThePhotosFields) {
  HMExportRunner::Shared shared;
  shared.engine.mSequence.store(7);
  const struct {
    QString text;
    QString expected;
  } cases[] = {
      {"\u00a9 {seq_nnn} of {seq_total_n}", "\u00a9 007 of 0"},
      // A field that does not fill stays as typed; the others are filled.
      {"{nope} stays", "{nope} stays"},
      {"{seq_nnn} {nope} / {filename}", "007 {nope} / {filename}"},  // no photo to name
      {QString(1500, 'a'), QString(1000, 'a')},
      {QString(990, 'a') + "{seq_nnn}", QString(990, 'a') + "007"},  // a field near the end still fills
  };
  zelktest::LogCapture log;
  for (const auto& c : cases) EXPECT_EQ(HMExportRunner::watermarkText(c.text, nullptr, shared), c.expected) << c.text.left(20).toStdString();
  EXPECT_EQ(log.Count("keeps a field it could not fill"), 1) << "logged once an export";
}

TEST(ImageSteps, ABoxOfAnotherShapeWithoutFillOrFitAndAnUnknownRuleFailTheStep) {
  const struct {
    const char* what;
    int type, crop, width, height;
    int code;
    QSize size;
  } cases[] = {
      {"another shape, no crop chosen", HMExportResizeParams::kDimensions, HMExportResizeParams::kCropUnset, 100, 100,
       1025, QSize(300, 200)},
      {"another shape, an unknown crop", HMExportResizeParams::kDimensions, 7, 100, 100, 1025, QSize(300, 200)},
      {"the photo's shape needs no crop", HMExportResizeParams::kDimensions, HMExportResizeParams::kCropUnset, 150, 100,
       0, QSize(150, 100)},
      {"an unknown rule", 9, HMExportResizeParams::kFillDimensions, 100, 100, 1025, QSize(300, 200)},
  };
  for (const auto& c : cases) {
    QVRef<HMExportParams2> params(new HMExportParams2());
    HMExportResizeParams* resize = params->resizeParams();
    resize->setEnabled(true);
    resize->setType(c.type);
    resize->setWidth(float(c.width));
    resize->setHeight(float(c.height));
    resize->setCrop(c.crop);
    QImage picture = Thirds();
    EXPECT_EQ(HMExportRunner::resize(params.get(), picture), c.code) << c.what;
    EXPECT_EQ(picture.size(), c.size) << c.what;
  }
}

TEST(ImageSteps, TheAIMethodResamplesThroughTheResizeEngineAndAnUnknownOneFails) {
  for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGBX64}) {
    SCOPED_TRACE(format);
    auto made = [&](int method) {
      QVRef<HMExportParams2> params(new HMExportParams2());
      HMExportResizeParams* resize = params->resizeParams();
      resize->setEnabled(true);
      resize->setType(HMExportResizeParams::kLongEdge);
      resize->setResizeByLongEdge(150);
      resize->setMethod(method);
      QImage picture = Thirds().convertToFormat(format);
      const int code = HMExportRunner::resize(params.get(), picture);
      return std::make_pair(code, picture);
    };
    const auto ai = made(HMExportResizeParams::kResizeAI), bicubic = made(HMExportResizeParams::kBicubic);
    ASSERT_EQ(ai.first, 0);
    ASSERT_EQ(bicubic.first, 0);
    EXPECT_EQ(ai.second.size(), QSize(150, 100));
    EXPECT_EQ(ai.second.depth(), bicubic.second.depth()) << "the picture keeps its depth";
    // The bands' colours inside, a resampling of its own at their edges.
    EXPECT_NEAR(ai.second.pixelColor(75, 50).green(), 200, 12);
    EXPECT_NEAR(ai.second.pixelColor(20, 50).red(), 220, 12);
    EXPECT_NE(ai.second, bicubic.second);
    const auto unknown = made(7);
    EXPECT_EQ(unknown.first, 1025);
    EXPECT_EQ(unknown.second.size(), QSize(300, 200));
  }
}

// A 60 x 40 picture of uneven levels, on which every resampling filter gives its own result.
QImage Uneven() {
  QImage picture(60, 40, QImage::Format_RGB888);
  uint32_t state = 12345;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      state = state * 1103515245u + 12345u;
      const int level = int((state >> 16) & 0xff);
      picture.setPixelColor(x, y, QColor(level, (x * 4) & 0xff, 255 - level));
    }
  return picture;
}

// The picture resampled to size by the core's own image blit in that mode.
QImage CoreBlit(const QImage& picture, QSize size, int mode) {
  QVImageRef source = nullptr, scaled = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, picture.width(), picture.height()}, 8, 3, kQVColorSpaceRGB, 0,
                                     kQVImageDataSourceMemory, &source),
            0);
  EXPECT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, size.width(), size.height()}, 8, 3, kQVColorSpaceRGB, 0,
                                     kQVImageDataSourceMemory, &scaled),
            0);
  QImage out(size, QImage::Format_RGB888);
  if (!source || !scaled) return out;
  for (int y = 0; y < picture.height(); ++y)
    EXPECT_EQ(QVImageWrite(source, _QVRect{0, y, picture.width(), 1}, 0, -1, picture.constScanLine(y), 0), 0);
  EXPECT_EQ(QVImageBlit3(source, QVImageGetBounds(source), scaled, QVImageGetBounds(scaled), 1, mode, nullptr), 0);
  for (int y = 0; y < size.height(); ++y)
    EXPECT_EQ(QVImageRead(scaled, _QVRect{0, y, size.width(), 1}, 0, -1, out.scanLine(y), 0), 0);
  QVImageRelease(source);
  QVImageRelease(scaled);
  return out;
}

TEST(ImageSteps, TheStandardMethodsResampleAsTheCoresBlitOfTheirNumber) {
  std::map<int, QImage> made;
  for (int method : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(method);
    QVRef<HMExportParams2> params(new HMExportParams2());
    HMExportResizeParams* resize = params->resizeParams();
    resize->setEnabled(true);
    resize->setType(HMExportResizeParams::kLongEdge);
    resize->setResizeByLongEdge(25);
    resize->setMethod(method);
    QImage picture = Uneven();
    ASSERT_EQ(HMExportRunner::resize(params.get(), picture), 0);
    ASSERT_EQ(picture.size(), QSize(25, 17));
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB888), CoreBlit(Uneven(), picture.size(), method));
    made[method] = picture;
  }
  // 1 nearest, 2 linear (also 0), 3 bicubic, 4 Lanczos-3: four filters of their own.
  EXPECT_EQ(made[0], made[2]);
  for (int a : {1, 2, 3})
    for (int b = a + 1; b <= 4; ++b) EXPECT_NE(made[a], made[b]) << a << " and " << b;
}

// A PNG file whose header declares width x height, followed by an image data chunk holding no
// rows (a reader learns the size, then fails on the missing data).
QByteArray DeclaredPng(uint32_t width, uint32_t height) {
  auto crc = [](const QByteArray& bytes) {
    uint32_t c = 0xffffffffu;
    for (char ch : bytes) {
      c ^= uint8_t(ch);
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
  };
  auto be = [](uint32_t v) {
    QByteArray out(4, 0);
    qToBigEndian(v, out.data());
    return out;
  };
  const QByteArray header = QByteArray("IHDR") + be(width) + be(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
  const QByteArray data = QByteArray("IDAT") + QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
  const QByteArray end("IEND");
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + be(13) + header + be(crc(header)) + be(8) + data + be(crc(data)) +
         be(0) + end + be(crc(end));
}

TEST(ImageSteps, ALogoIsReadOncePerExportAndBoundedLikeEveryDecodedPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString logo = dir.filePath("logo.png"), huge = dir.filePath("huge.png");
  QImage mark(8, 4, QImage::Format_ARGB32);
  mark.fill(QColor(255, 0, 0));
  ASSERT_TRUE(mark.save(logo));
  QFile declared(huge);
  ASSERT_TRUE(declared.open(QIODevice::WriteOnly));
  declared.write(DeclaredPng(60000, 60000));
  declared.close();

  HMExportRunnerCache cache;
  QImage read;
  EXPECT_EQ(cache.getAssetCopy(logo, read), 0);
  EXPECT_EQ(read.size(), QSize(8, 4));
  // The export goes on with the picture it read, even when the file goes meanwhile.
  ASSERT_TRUE(QFile::remove(logo));
  EXPECT_EQ(cache.getAssetCopy(logo, read), 0);
  EXPECT_EQ(read.size(), QSize(8, 4));
  EXPECT_EQ(HMExportRunnerCache::loadAsset(logo, read), 1122) << "read again without the cache";
  EXPECT_EQ(cache.getAssetCopy(huge, read), 1002);
  EXPECT_TRUE(read.isNull());
  EXPECT_EQ(cache.getAssetCopy(dir.filePath("none.png"), read), 1122);

  // The watermark step answers the same codes and leaves the photo as it was.
  for (const auto& c : {std::make_pair(huge, 1002), std::make_pair(dir.filePath("none.png"), 1122)}) {
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->watermarkParams()->setEnabled(true);
    QVRef<HMExportWatermarkEntry> entry(new HMExportWatermarkEntry());
    entry->setType(HMExportWatermarkEntry::kImage);
    entry->setLogo(c.first, true);
    entry->setSize(20);
    entry->setOpacity(100);
    params->watermarkParams()->addEntry(entry.get());
    QImage photo(64, 48, QImage::Format_RGB888);
    photo.fill(QColor(10, 20, 30));
    const QImage before = photo;
    EXPECT_EQ(HMExportRunner::watermark(params.get(), photo, {}, &cache), c.second) << c.first.toStdString();
    EXPECT_EQ(photo, before);
  }
}

}  // namespace
