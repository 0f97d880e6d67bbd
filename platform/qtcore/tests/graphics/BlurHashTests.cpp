// BlurHash against what the published description fixes: the text's length, the mean colour as
// the DC term and a hash without AC terms decoded to it, the large shapes of a decoded scene, the
// component counts refused outside 1-9 and texts that are no hash.
#include <gtest/gtest.h>

#include <QImage>

#include "QVQtImageUtils.h"

namespace {

QImage Flat(const QColor& colour, int w = 64, int h = 48) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Two soft blobs over a gradient: a picture with AC terms of every sign.
QImage Scene() {
  QImage image(96, 64, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x - 30.0, y - 20.0), e = std::hypot(x - 70.0, y - 44.0);
      image.setPixel(x, y, qRgb(std::clamp(int(255 - d * 4), 0, 255), std::clamp(x * 2, 0, 255),
                                std::clamp(int(220 - e * 3), 0, 255)));
    }
  return image;
}

TEST(BlurHash, LengthFollowsTheComponents) {
  struct Case {
    int x, y;
    int length;
  };
  for (const Case& c : {Case{6, 6, 76}, Case{1, 1, 6}, Case{4, 3, 28}, Case{9, 9, 166}}) {
    QString hash;
    ASSERT_EQ(QVQtImageUtils::createBlurHash(Scene(), QColorSpace(), c.x, c.y, &hash), 0);
    EXPECT_EQ(hash.size(), c.length) << c.x << "x" << c.y;
  }
}

// The DC term is the picture's mean colour as 24-bit sRGB; a hash without AC terms (one
// component, or every AC pair at the middle step "fQ": 9 * 361 + 9 * 19 + 9 = 3429) decodes to
// that colour within a step everywhere, and one component reads back the same hash.
TEST(BlurHash, TheMeanColourAndAHashWithoutACTerms) {
  for (const QColor& colour : {QColor(128, 128, 0), QColor(0, 0, 0), QColor(255, 255, 255), QColor(12, 200, 91)}) {
    SCOPED_TRACE(colour.name().toStdString());
    QString one;
    ASSERT_EQ(QVQtImageUtils::createBlurHash(Flat(colour), QColorSpace(QColorSpace::SRgb), 1, 1, &one), 0);
    QString six;
    ASSERT_EQ(QVQtImageUtils::createBlurHash(Flat(colour), QColorSpace(QColorSpace::SRgb), 6, 6, &six), 0);
    EXPECT_EQ(six.mid(2, 4), one.mid(2, 4)) << "the same DC term";
    QString flat = six.left(6);
    for (int k = 0; k < 35; ++k) flat += QStringLiteral("fQ");
    for (const QString& hash : {one, flat}) {
      const QImage back = QVQtImageUtils::createBlurHashImage(hash, 160, 120);
      ASSERT_EQ(back.size(), QSize(160, 120));
      for (const QPoint& at : {QPoint(0, 0), QPoint(80, 60), QPoint(159, 119), QPoint(7, 101)}) {
        const QColor got = back.pixelColor(at);
        EXPECT_LE(std::abs(got.red() - colour.red()), 1) << hash.toStdString();
        EXPECT_LE(std::abs(got.green() - colour.green()), 1);
        EXPECT_LE(std::abs(got.blue() - colour.blue()), 1);
      }
    }
    QString again;
    ASSERT_EQ(QVQtImageUtils::createBlurHash(QVQtImageUtils::createBlurHashImage(one, 160, 120), QColorSpace(), 1, 1,
                                             &again),
              0);
    EXPECT_EQ(again, one);
  }
}

// The decoded picture of a scene keeps its large shapes: each quarter's mean light within a few
// steps of the scene's (the terms are sums of linear light).
TEST(BlurHash, TheDecodedPictureKeepsTheLargeShapes) {
  const QImage scene = Scene();
  QString hash;
  ASSERT_EQ(QVQtImageUtils::createBlurHash(scene, QColorSpace(), 6, 6, &hash), 0);
  const QImage back = QVQtImageUtils::createBlurHashImage(hash, scene.width(), scene.height());
  ASSERT_EQ(back.size(), scene.size());
  auto mean = [](const QImage& image, const QRect& box, int channel) {
    double sum = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        const QRgb p = image.pixel(x, y);
        const double v = (channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p)) / 255.0;
        sum += 255 * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));  // in linear light
      }
    return sum / (box.width() * box.height());
  };
  const int w = scene.width() / 2, h = scene.height() / 2;
  for (const QRect& box : {QRect(0, 0, w, h), QRect(w, 0, w, h), QRect(0, h, w, h), QRect(w, h, w, h)})
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(mean(back, box, channel), mean(scene, box, channel), 12) << box.x() << "," << box.y() << " " << channel;
}

TEST(BlurHash, CountsAndTextsThatAreRefused) {
  QString hash;
  for (auto [x, y] : {std::pair{0, 6}, std::pair{6, 0}, std::pair{10, 6}, std::pair{6, 10}, std::pair{-1, -1}})
    EXPECT_EQ(QVQtImageUtils::createBlurHash(Scene(), QColorSpace(), x, y, &hash), 1005) << x << "x" << y;
  EXPECT_EQ(QVQtImageUtils::createBlurHash(QImage(), QColorSpace(), 6, 6, &hash), 1005);
  EXPECT_EQ(QVQtImageUtils::createBlurHash(Scene(), QColorSpace(), 6, 6, nullptr), 1005);
  ASSERT_EQ(QVQtImageUtils::createBlurHash(Scene(), QColorSpace(), 6, 6, &hash), 0);
  for (const QString& bad : {QString(), hash.left(75), hash + "0", QString(hash).replace(10, 1, QStringLiteral("\"")),
                             QString(hash).replace(0, 1, QStringLiteral("~"))})
    EXPECT_TRUE(QVQtImageUtils::createBlurHashImage(bad, 160, 120).isNull()) << bad.toStdString();
  EXPECT_TRUE(QVQtImageUtils::createBlurHashImage(hash, 0, 120).isNull());
  EXPECT_TRUE(QVQtImageUtils::createBlurHashImage(hash, 5000, 120).isNull());
}

}  // namespace
