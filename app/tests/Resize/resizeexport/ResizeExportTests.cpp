// Quick Export from the resize module: the photo shown rendered with its settings and written
// where the save dialog says ("<name>-Resize.<ext>" proposed): one file at the output's size
// a file chosen again replaced, tiles when tiling is on, a
// cancelled dialog writing nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include "GDController.h"
#include "GDPaneDocumentSize.h"
#include "GDPlugin.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "HMQuickExport.h"
#include "ResizeModuleSupport.h"

namespace {

class ResizeExport : public resizetest::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    plugin.buildPage(nullptr);
    photo = dir.filePath(QStringLiteral("Sunset.png"));
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    ASSERT_TRUE(image.save(photo));
    ASSERT_EQ(plugin.openPhoto(photo, QString()), 0);
    plugin.pane()->setValue(0, 600);  // 200 %
  }
  void TearDown() override {
    HMQuickExport::setDialogForTesting({});
    ModuleFixture::TearDown();
  }
  // The dialog answers out (empty: cancelled); the proposed name is kept.
  void Answer(const QString& out) {
    HMQuickExport::setDialogForTesting([this, out](const QString& proposed, const QString&) {
      this->proposed = proposed;
      return HMQuickExport::Answer{out, QString()};
    });
  }
  QTemporaryDir dir;
  GDPlugin plugin;
  QString photo, proposed;
};

TEST_F(ResizeExport, OneFileAtTheOutputsSize) {
  const QString out = dir.filePath(QStringLiteral("Sunset-Resize.png"));
  Answer(out);
  ASSERT_EQ(plugin.quickExport(), 0);
  EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Sunset-Resize.png"))) << proposed.toStdString();
  QImageReader reader(out);
  EXPECT_EQ(reader.size(), QSize(600, 400));
  // The file chosen again after the dialog's question: replaced, at the new size.
  plugin.pane()->setValue(0, 900);
  ASSERT_EQ(plugin.quickExport(), 0);
  EXPECT_EQ(QImageReader(out).size(), QSize(900, 600));
}

TEST_F(ResizeExport, TilesWhenTilingIsOnAndNothingWhenCancelled) {
  Answer(QString());
  EXPECT_EQ(plugin.quickExport(), 1007);
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*-Resize*")}).size(), 0);
  GDStackBundleTiling* tiling = plugin.controller()->stack()->tilingBundle();
  tiling->setEnabled(true);
  tiling->setUseTileCount(true);
  tiling->setTileCols(2);
  tiling->setTileRows(1);
  const QString out = dir.filePath(QStringLiteral("Sunset-Resize.png"));
  Answer(out);
  ASSERT_EQ(plugin.quickExport(), 0);
  EXPECT_EQ(QImageReader(dir.filePath(QStringLiteral("Sunset-Resize R0C0.png"))).size(), QSize(300, 400));
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Sunset-Resize R0C1.png"))));
  EXPECT_FALSE(QFileInfo::exists(out));
}

}  // namespace
