// Text areas over the photo: white text lands inside its box and nowhere else, at full and half
// scale; hidden, transparent and empty areas leave the pixels; a background box fills its area;
// stored HTML keeps its text and loses what it would load; the stored record round-trips and
// bad values are kept in range; over a render the areas are painted in bands, the same bytes
// whatever the number of threads.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QRect>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackSettingsForTextElement.h"
#include "QVImage.h"
#include "QVStackText.h"
#include "QVStackTextDocument.h"

namespace {


constexpr int kTextW = 400, kTextH = 200;

QVCoreStackSettingsForTextElement TextArea(const QString& html, _QVRectF rect) {
  QVCoreStackSettingsForTextElement e;
  e.setUniqueTextAreaId("a");
  e.setHtml(html);
  e.setoRelativeRectAt100(rect);
  return e;
}

const QString kWhiteABC = "<p><span style=\"font-size:60pt; color:#ffffff\">ABC</span></p>";

// Pixels with all channels at 250 or more, inside and outside a rectangle.
std::pair<int, int> TextWhiteCount(const QImage& img, QRect box) {
  int in = 0, out = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QColor c = img.pixelColor(x, y);
      if (c.red() >= 250 && c.green() >= 250 && c.blue() >= 250) (box.contains(x, y) ? in : out)++;
    }
  return {in, out};
}

QImage TextBlack(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::black);
  return img;
}

// Text is laid out with the platform's fonts, which want an application; each test has its own,
// gone before the next.
class TextAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "textareas";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { app.reset(); }
  std::unique_ptr<QGuiApplication> app;
};

}  // namespace

TEST_F(TextAreas, WhiteTextLandsInsideItsBoxAtEachScale) {
  for (double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    QImage img = TextBlack(int(kTextW * scale), int(kTextH * scale));
    stacktext::Paint(img, QSizeF(kTextW, kTextH), scale, {TextArea(kWhiteABC, {0.25f, 0.25f, 0.5f, 0.5f})});
    const QRect box(int(100 * scale), int(50 * scale), int(200 * scale), int(100 * scale));
    auto [in, out] = TextWhiteCount(img, box);
    EXPECT_GT(in, int(300 * scale * scale));
    EXPECT_EQ(out, 0);
  }
}

TEST_F(TextAreas, HiddenTransparentAndEmptyAreasLeaveThePixels) {
  struct Case {
    const char* name;
    bool shown;
    int opacity;
    _QVRectF rect;
  } cases[] = {
      {"hidden", false, 100, {0.25f, 0.25f, 0.5f, 0.5f}},
      {"transparent", true, 0, {0.25f, 0.25f, 0.5f, 0.5f}},
      {"no box", true, 100, {0.25f, 0.25f, 0.0f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto area = TextArea(kWhiteABC, c.rect);
    area.setShown(c.shown);
    area.setTextOpacity(c.opacity);
    QImage img = TextBlack(kTextW, kTextH);
    stacktext::Paint(img, QSizeF(kTextW, kTextH), 1.0, {area});
    EXPECT_EQ(img, TextBlack(kTextW, kTextH));
  }
}

TEST_F(TextAreas, BackgroundFillsTheBoxAtItsOpacity) {
  auto area = TextArea("<p>x</p>", {0.5f, 0.5f, 0.25f, 0.25f});
  area.setBackgroundFill(true);
  area.setBackgroundColor(QColor(200, 0, 0));
  area.setBackgroundOpacity(50);
  QImage img = TextBlack(kTextW, kTextH);
  stacktext::Paint(img, QSizeF(kTextW, kTextH), 1.0, {area});
  EXPECT_NEAR(img.pixelColor(299, 149).red(), 100, 2);  // a corner of the box, clear of the text
  EXPECT_EQ(img.pixelColor(199, 99), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(300, 150), QColor(Qt::black));
}

TEST_F(TextAreas, TheUpperAreaIsPaintedLast) {
  auto lower = TextArea("<p>x</p>", {0.0f, 0.0f, 0.5f, 0.5f});
  auto upper = lower;
  lower.setStackingNumber(1);
  upper.setStackingNumber(2);
  lower.setBackgroundFill(true);
  upper.setBackgroundFill(true);
  lower.setBackgroundOpacity(100);
  upper.setBackgroundOpacity(100);
  lower.setBackgroundColor(Qt::red);
  upper.setBackgroundColor(Qt::blue);
  QImage img = TextBlack(kTextW, kTextH);
  stacktext::Paint(img, QSizeF(kTextW, kTextH), 1.0, {upper, lower});
  EXPECT_EQ(img.pixelColor(190, 90), QColor(Qt::blue));
}

TEST_F(TextAreas, StoredHtmlKeepsItsTextAndLoadsNothing) {
  const QString html =
      "<p>Hello <img src=\"file:///etc/passwd\"/><a href=\"http://example.com/\">world</a>"
      "<img src=\"http://127.0.0.1:9/x.png\"/></p>"
      "<p style=\"background-image:url(file:///etc/hostname)\"><b>bold</b></p>";
  auto area = TextArea(html, {0, 0, 1, 1});
  EXPECT_FALSE(area.html().contains("img", Qt::CaseInsensitive));
  EXPECT_FALSE(area.html().contains("passwd"));
  EXPECT_FALSE(area.html().contains("href"));
  EXPECT_FALSE(area.html().contains("hostname"));
  QTextDocument plain;
  plain.setHtml(area.html());
  EXPECT_EQ(plain.toPlainText(), "Hello world\nbold");
  QVStackTextDocument doc;
  EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl("file:///etc/passwd")).isValid());
}

TEST_F(TextAreas, RecordRoundTripsAndBadValuesAreKeptInRange) {
  auto area = TextArea(kWhiteABC, {0.1f, 0.2f, 0.3f, 0.4f});
  area.setTextOpacity(70);
  area.setBackgroundFill(true);
  area.setBackgroundColor(QColor(10, 20, 30, 40));
  area.setBackgroundOpacity(25);
  area.setLineSpacing(1.5f);
  area.setCharacterSpacing(3);
  area.setStackingNumber(4);
  QVCoreStackSettingsForTextElement back;
  ASSERT_TRUE(QVCoreStackSettingsForTextElement::fromJson(area.toJson(), back));
  EXPECT_EQ(back, area);
  EXPECT_FALSE(QVCoreStackSettingsForTextElement::fromJson(QJsonObject{{"id", 3}}, back));

  auto outside = TextArea("<p>x</p>", {-0.5f, 0.8f, 2.0f, 0.5f});
  const _QVRectF r = outside.relativeRectAt100();
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_FLOAT_EQ(r.y, 0.8f);
  EXPECT_EQ(r.width, 1.0f);
  EXPECT_FLOAT_EQ(r.height, 0.2f);

  QVCoreStackSettingsForTextElement big;
  EXPECT_FALSE(big.setHtml(QString(QVCoreStackSettingsForTextElement::kMaxHtmlBytes + 1, 'x')));
  EXPECT_TRUE(big.html().isEmpty());
}

TEST_F(TextAreas, FontSizesAreKeptBetweenOneAndAThousandPoints) {
  // 0 pt draws as 1 pt (something, nothing large); 5000 pt as 1000 pt, which still fits no glyph
  // into a 40-pixel box's width yet paints inside it only.
  for (const char* size : {"0pt", "5000pt"}) {
    SCOPED_TRACE(size);
    QImage img = TextBlack(kTextW, kTextH);
    stacktext::Paint(img, QSizeF(kTextW, kTextH), 1.0,
                     {TextArea(QString("<p><span style=\"font-size:%1; color:#ffffff\">W</span></p>").arg(size),
                           {0.1f, 0.1f, 0.1f, 0.2f})});
    EXPECT_EQ(TextWhiteCount(img, QRect(40, 20, 40, 40)).second, 0);
  }
}

// Over a render the areas are painted band by band (each band lays out the areas that cross it):
// one, two and eight threads make the same bytes, at 8 and 16 bits, with and without alpha, for
// areas across band edges, with a background and without; the render itself is left as it was.
TEST_F(TextAreas, EveryThreadCountPaintsTheSameBytesOverARender) {
  constexpr int kW = 600, kH = 5 * stacktext::kBandRows + 60;  // six bands, the last a short one
  auto across = TextArea(kWhiteABC, {0.05f, 0.12f, 0.9f, 0.25f});  // rows 84-259: over two band edges
  auto filled = TextArea("<p><span style=\"font-size:90pt; color:#20e040\">Filled</span></p>",
                         {0.3f, 0.35f, 0.6f, 0.4f});
  filled.setBackgroundFill(true);
  filled.setBackgroundColor(QColor(200, 40, 0));
  filled.setBackgroundOpacity(60);
  filled.setStackingNumber(1);
  auto low = TextArea("<p><span style=\"font-size:40pt; color:#ffffff\">Low line</span></p>", {0.0f, 0.9f, 0.5f, 0.1f});
  const std::vector<QVCoreStackSettingsForTextElement> areas{across, filled, low};
  for (int depth : {8, 16})
    for (int planes : {3, 4}) {
      SCOPED_TRACE(testing::Message() << depth << " bits, " << planes << " planes");
      QVImageRef pixels = nullptr;
      ASSERT_EQ(QVImageCreateWithParams2({0, 0, kW, kH}, depth, planes, kQVColorSpaceRGB, planes == 4 ? 1 : 0,
                                         kQVImageDataSourceMemory, &pixels),
                0);
      const float grey[4] = {0.3f, 0.35f, 0.4f, 1.0f};
      ASSERT_EQ(QVImageFillColor(pixels, grey, 0, -1), 0);
      QVImageRef before = nullptr;
      ASSERT_EQ(QVImageCreateCopy(pixels, &before), 0);
      QVRef<QVCoreImage> render(new QVCoreImage(pixels, {0, 0, float(kW), float(kH)}, QStringLiteral("bands")));
      QVImageRelease(pixels);
      render->setScale(0.5f);  // the canvas is twice the render each way
      render->setGeneration(7);
      const QSizeF canvas(2 * kW, 2 * kH);
      QVCoreImage* one = nullptr;
      ASSERT_EQ(stacktext::PaintOver(*render.get(), canvas, areas, one, 1), 0);
      EXPECT_FALSE(QVImageEqual(one->image(), before)) << "the areas were painted";
      EXPECT_TRUE(QVImageEqual(render->image(), before)) << "the render is not written";
      EXPECT_EQ(one->generation(), 7u);
      EXPECT_EQ(one->scale(), 0.5f);
      for (int threads : {2, 8}) {
        QVCoreImage* many = nullptr;
        ASSERT_EQ(stacktext::PaintOver(*render.get(), canvas, areas, many, threads), 0);
        EXPECT_TRUE(QVImageEqual(many->image(), one->image())) << threads << " threads";
        many->Release();
      }
      one->Release();
      QVImageRelease(before);
    }
}
