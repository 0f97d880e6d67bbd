// The saver's proxy documents of a JPEG tagged with each of the eight EXIF orientations: read
// back, every proxy shows the photo as its tag turns or mirrors it (the stored pixels' corners
// where the tag puts them, the sides swapped for 5 to 8).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SpawnProgram.h"

namespace {

enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// The colour a document's composite shows a sixth in from the corner's two sides (8 bits a
// channel), or black when it cannot be read.
QRgb DocAt(QVDocRef doc, Corner corner) {
  QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
  if (!image) return 0;
  const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
  const int32_t x = corner == kTopLeft || corner == kBottomLeft ? w / 6 : w - 1 - w / 6;
  const int32_t y = corner == kTopLeft || corner == kTopRight ? h / 6 : h - 1 - h / 6;
  if (QVImageGetPlaneBytes(image) == 2) {
    uint16_t wide[3] = {};
    if (QVImageRead(image, _QVRect{x, y, 1, 1}, 0, 2, wide, 6)) return 0;
    return qRgb(wide[0] >> 8, wide[1] >> 8, wide[2] >> 8);
  }
  uint8_t narrow[3] = {};
  if (QVImageRead(image, _QVRect{x, y, 1, 1}, 0, 2, narrow, 3)) return 0;
  return qRgb(narrow[0], narrow[1], narrow[2]);
}

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST(ProxyOrientation, EachOrientationsProxyShowsThePhotoAsItsTagTurnsOrMirrorsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Stored standing (120 x 180) in four quarters: red top left, green top right, blue bottom left,
  // yellow bottom right.
  const QRgb red = qRgb(220, 30, 30), green = qRgb(30, 200, 30);
  QImage stored(120, 180, QImage::Format_RGB32);
  {
    QPainter paint(&stored);
    paint.fillRect(0, 0, 60, 90, QColor(red));
    paint.fillRect(60, 0, 60, 90, QColor(green));
    paint.fillRect(0, 90, 60, 90, QColor(30, 30, 220));
    paint.fillRect(60, 90, 60, 90, QColor(230, 220, 30));
  }
  // Where the stored top-left and top-right corners show once the tag is applied.
  const struct {
    int orientation;
    Corner topLeft;
    Corner topRight;
  } cases[] = {
      {1, kTopLeft, kTopRight},       {2, kTopRight, kTopLeft},   {3, kBottomRight, kBottomLeft},
      {4, kBottomLeft, kBottomRight}, {5, kTopLeft, kBottomLeft}, {6, kTopRight, kBottomRight},
      {7, kBottomRight, kTopRight},   {8, kBottomLeft, kTopLeft},
  };
  std::vector<std::string> tags;
  for (const auto& c : cases) {
    const QString path = dir.path() + QStringLiteral("/o%1.jpg").arg(c.orientation);
    ASSERT_TRUE(stored.save(path, "JPEG", 95));
    if (!tags.empty()) tags.push_back("-execute");
    tags.push_back("-Orientation=" + std::to_string(c.orientation));
    tags.push_back(QFile::encodeName(path).toStdString());
  }
  for (const char* common : {"-common_args", "-q", "-n", "-overwrite_original"}) tags.push_back(common);
  ASSERT_TRUE(zelktest::SpawnProgram("exiftool", tags));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const QString path = dir.path() + QStringLiteral("/o%1.jpg").arg(c.orientation);
    QVPhotoLocation* made = nullptr;
    ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(path), &made), 0);
    QVRef<QVPhotoLocation> location(made);
    QVCoreStackDocSave saver;
    CFDataRef bytes = nullptr;
    ASSERT_EQ(saver.createProxyData2(location.get(), 1.0f, 1, false, nullptr, bytes), 0);
    QVQtCF::Ref<CFDataRef> data(bytes);
    ASSERT_TRUE(data);
    const QString proxy = dir.path() + QStringLiteral("/o%1.qvphoto").arg(c.orientation);
    QFile out(proxy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), qint64(CFDataGetLength(data.get())));
    out.close();

    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(proxy)));
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetCompositeOnly(options, 1);
    QVDocRef doc = nullptr;
    const int read = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
    QVImageFormatOptionsRelease(options);
    ASSERT_EQ(read, 0);
    ASSERT_NE(doc, nullptr);
    QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
    ASSERT_NE(image, nullptr);
    const bool lying = c.orientation >= 5;
    EXPECT_EQ(QVImageGetWidth(image), lying ? 180 : 120);
    EXPECT_EQ(QVImageGetHeight(image), lying ? 120 : 180);
    EXPECT_LT(Distance(DocAt(doc, c.topLeft), red), 50) << "the stored top left (red) is not where the tag puts it";
    EXPECT_LT(Distance(DocAt(doc, c.topRight), green), 50)
        << "the stored top right (green) is not where the tag puts it";
    QVDocRelease(doc);
  }
}

}  // namespace
