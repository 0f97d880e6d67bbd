// The custom brush tips: a picture of the extras read for painting only when it is a regular
// file inside its folder and decodes (its alpha, else its grey; at most 1024 px on a side), the
// masking brush's strokes carrying it, and a tip that is gone painting round.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "HMAssetMgr.h"
#include "HMBrushTipReader.h"
#include "HMMaskBrushToolCtrlr2.h"

namespace {

TEST(BrushTip, OnlyARegularPictureInsideItsFolderIsReadAsATip) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QDir top(root.path());
  ASSERT_TRUE(top.mkpath(QStringLiteral("tips")));
  const QString folder = top.filePath(QStringLiteral("tips"));
  QImage grey(20, 10, QImage::Format_Grayscale8);
  grey.fill(200);
  ASSERT_TRUE(grey.save(folder + QStringLiteral("/grey.png")));
  QImage alpha(8, 8, QImage::Format_ARGB32);
  alpha.fill(QColor(0, 0, 0, 128));  // black, half covering: the alpha paints, not the grey
  ASSERT_TRUE(alpha.save(folder + QStringLiteral("/alpha.png")));
  QImage wide(2048, 16, QImage::Format_Grayscale8);
  wide.fill(255);
  ASSERT_TRUE(wide.save(folder + QStringLiteral("/wide.png")));
  QFile broken(folder + QStringLiteral("/broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("\x89PNG\r\n\x1a\n not really");
  broken.close();
  ASSERT_TRUE(grey.save(top.filePath(QStringLiteral("outside.png"))));
  ASSERT_TRUE(QFile::link(top.filePath(QStringLiteral("outside.png")), folder + QStringLiteral("/link.png")));
  ASSERT_TRUE(QFile::link(folder + QStringLiteral("/grey.png"), folder + QStringLiteral("/inner.png")));
  ASSERT_TRUE(top.mkpath(QStringLiteral("tips/folder.png")));

  struct Case {
    const char* file;
    QSize size;
    int value;  // the tip's first pixel; -1: no tip
  } const cases[] = {
      {"grey.png", {20, 10}, 200},   {"alpha.png", {8, 8}, 128}, {"wide.png", {1024, 8}, 255},
      {"inner.png", {20, 10}, 200},  {"broken.png", {}, -1},     {"link.png", {}, -1},
      {"folder.png", {}, -1},        {"missing.png", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QString why;
    const QImage tip = HMBrushTipReader::read(folder + QLatin1Char('/') + QLatin1String(c.file), folder, &why);
    if (c.value < 0) {
      EXPECT_TRUE(tip.isNull());
      EXPECT_FALSE(why.isEmpty());
      continue;
    }
    ASSERT_FALSE(tip.isNull()) << why.toStdString();
    EXPECT_EQ(tip.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(tip.size(), c.size);
    EXPECT_NEAR(tip.constScanLine(0)[0], c.value, 1);
  }
}

TEST(BrushTip, TheMaskBrushPaintsWithItsTipAndRoundWhenItIsGone) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("user/Brushes/Shapes")));
  QImage star(12, 12, QImage::Format_Grayscale8);
  star.fill(255);
  ASSERT_TRUE(star.save(root.filePath(QStringLiteral("user/Brushes/Shapes/star.png"))));
  HMAssetMgr::sharedInstance()->setRootsForTesting(root.filePath(QStringLiteral("factory")),
                                                   root.filePath(QStringLiteral("user")));
  HMMaskBrushToolCtrlr2 brush;
  HMMaskBrushToolCtrlr2::Dab dab;
  dab.radius = 20.0f;
  EXPECT_TRUE(brush.strokeBrush(dab).tip.isNull()) << "the circle brush";
  brush.setBrushCategory(QStringLiteral("Shapes"));
  brush.setBrushIsUser(true);
  brush.setBrushName(QStringLiteral("star.png"));
  EXPECT_EQ(brush.strokeBrush(dab).tip.size(), QSize(12, 12));
  // The program's side has no such tip; a name that is not there is no tip either.
  brush.setBrushIsUser(false);
  EXPECT_TRUE(brush.strokeBrush(dab).tip.isNull());
  brush.setBrushIsUser(true);
  brush.setBrushName(QStringLiteral("moon.png"));
  EXPECT_TRUE(brush.strokeBrush(dab).tip.isNull());
  EXPECT_TRUE(HMBrushTipReader::tipFor(QString(), QStringLiteral("star.png"), true).isNull());
  EXPECT_FALSE(HMBrushTipReader::tipFor(QStringLiteral("shapes"), QStringLiteral("STAR"), true).isNull());
}

}  // namespace
