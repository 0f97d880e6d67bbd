// Photos changed elsewhere: the pictures a new render becomes (the preview unscaled while it
// fits, else scaled proportionally), a render handed in for a shown photo, a saved document
// added to the album it was opened from and not to a folder, and the photos handed over on a
// switch to another module.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonObject>

#include <memory>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMImageDataProvider.h"
#include "HMSettings.h"
#include "KTZDoc.h"
#include "KTZDocContextMap.h"
#include "KTZDocSaveMsg.h"
#include "KTZRunInfo.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

namespace {

TEST(PhotoChangedPictures, ThePreviewIsTheRenderWhileItFitsElseScaledProportionally) {
  const QSize thumbnails(400, 400), largest(1024, 1024);
  struct Row {
    QSize render;
    QSize thumbnail;
    QSize large;
    QSize preview;
  };
  const Row rows[] = {
      {{800, 600}, {160, 120}, {400, 300}, {800, 600}},     // smaller: stored as it is
      {{3000, 2000}, {160, 106}, {400, 266}, {1024, 682}},  // larger: fitted, proportions kept
      {{1024, 500}, {160, 78}, {400, 195}, {1024, 500}},    // as wide as the largest size: fitted (unchanged)
      {{600, 1800}, {40, 120}, {133, 400}, {341, 1024}},    // upright
  };
  for (const Row& row : rows) {
    QImage render(row.render, QImage::Format_RGB888);
    render.fill(Qt::darkCyan);
    const BRPlugin::ChangedPictures pictures = BRPlugin::changedPictures(render, thumbnails, largest);
    EXPECT_EQ(pictures.thumbnail.size(), row.thumbnail) << row.render.width();
    EXPECT_EQ(pictures.largeThumbnail.size(), row.large) << row.render.width();
    EXPECT_EQ(pictures.preview.size(), row.preview) << row.render.width();
  }
}

// The pictures of a textured render in each format a save hands in are Qt's own smooth scaling
// of that render, pixel for pixel.
TEST(PhotoChangedPictures, ThePicturesAreTheRenderSmoothlyScaled) {
  const QSize thumbnails(400, 400), largest(1024, 1024);
  for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32, QImage::Format_ARGB32}) {
    QImage render(1500, 1000, format);
    for (int y = 0; y < render.height(); ++y)
      for (int x = 0; x < render.width(); ++x)
        render.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256, 128 + (x + y) % 128));
    const BRPlugin::ChangedPictures pictures = BRPlugin::changedPictures(render, thumbnails, largest);
    const auto same = [&](const QImage& made, const QSize& box) {
      const QImage expected = render.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      return made.size() == expected.size() &&
             made.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_TRUE(same(pictures.thumbnail, QSize(160, 120))) << format;
    EXPECT_TRUE(same(pictures.largeThumbnail, thumbnails)) << format;
    EXPECT_TRUE(same(pictures.preview, largest)) << format;
  }
}

class PhotoChanged : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    setUpModule(qEnvironmentVariable("ZELK_HOME") + "/photos");
    activate();
    ASSERT_GE(grid()->count(), browsetest::Fixtures::kJpegs);
  }
};

TEST_F(PhotoChanged, ARenderHandedInBecomesThePhotosPictures) {
  const QString photo = fRoot + "/p01.jpg";
  QImage render(1200, 800, QImage::Format_RGB888);
  render.fill(Qt::magenta);
  QVImageRef image = HMImageDataProvider::createImageFromPicture(render);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(fModule->photoChanged(photo, nullptr, nullptr, _QVRect{}), 1005);
  EXPECT_EQ(fModule->photoChanged(QString(), image, nullptr, _QVRect{}), 1005);
  EXPECT_EQ(fModule->changedPictureSets(), 0);
  grid()->setDisplayProfile(QStringLiteral("sRGB Profile.icc"));
  EXPECT_EQ(fModule->photoChanged(photo, image, nullptr, _QVRect{0, 0, 1200, 800}), 0);
  EXPECT_EQ(fModule->changedPictureSets(), 1) << "one set for the one display";
  QVImageRelease(image);
}

// The savers name the photo by its catalogue id (the browse services' interface); a path names it
// too. An id the catalogue does not hold, or text that is no id, sets no pictures.
TEST_F(PhotoChanged, ThePhotoIsNamedByItsIdOrItsPath) {
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidFromPath(QVQtPath(fRoot + "/p03.jpg"), &guid), 0);
  ASSERT_FALSE(guid.isEmpty());
  QImage render(600, 400, QImage::Format_RGB888);
  render.fill(Qt::darkYellow);
  QVImageRef image = HMImageDataProvider::createImageFromPicture(render);
  ASSERT_NE(image, nullptr);
  const struct {
    QString photo;
    int result;
    int sets;  // the picture sets it wrote
  } rows[] = {
      {guid, 0, 1},
      {fRoot + "/p03.jpg", 0, 1},
      {QStringLiteral("0b7c7b1e-0000-4000-8000-00000000beef"), 1016, 0},
      {QStringLiteral("p03.jpg"), 1005, 0},
  };
  for (const auto& row : rows) {
    const int before = fModule->changedPictureSets();
    EXPECT_EQ(fModule->photoChanged(row.photo, image, nullptr, _QVRect{0, 0, 600, 400}), row.result)
        << row.photo.toStdString();
    EXPECT_EQ(fModule->changedPictureSets() - before, row.sets) << row.photo.toStdString();
  }
  QVImageRelease(image);
}

TEST_F(PhotoChanged, ASaveFromAnAlbumViewJoinsTheAlbumAndFromAFolderViewNot) {
  const QVQtPath saved(fRoot + "/p02.jpg");
  const QVExploreKey album(QVExploreKey::kOriginCatalogue, 4242);
  struct Row {
    int strategy;
    int added;
  };
  const Row rows[] = {{1, 1}, {2, 0}};
  int before = 0;
  for (const Row& row : rows) {
    QVRef<KTZDocContext> context(new KTZDocContext(QVariantList{album.toVariant(), row.strategy}));
    fModule->docDidSave(KTZDocSaveMsg(saved, QStringLiteral("p02.jpg"), context.get()));
    EXPECT_EQ(fModule->savedToAlbumCount() - before, row.added) << row.strategy;
    before = fModule->savedToAlbumCount();
  }
  // Saved without a context: nothing joins an album.
  fModule->docDidSave(KTZDocSaveMsg(saved, QStringLiteral("p02.jpg"), nullptr));
  EXPECT_EQ(fModule->savedToAlbumCount(), before);
}

TEST_F(PhotoChanged, ASwitchHandsOverTheSelectionAndItsView) {
  grid()->selectKeys({}, QVExploreKey());
  QList<QVExploreKey> keys{QVExploreKey(QVExploreKey::kOriginCatalogue, 1)};
  KTZDocContextMap* contexts = reinterpret_cast<KTZDocContextMap*>(0x1);
  ASSERT_EQ(fModule->filesToOpenOnSwitch(keys, contexts), 0);
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_EQ(contexts, nullptr) << "nothing selected: no map";
  const QVExploreKey second = key(fRoot + "/p02.jpg"), third = key(fRoot + "/p03.jpg");
  // The folder watcher may still re-list the fixture's folder copied in just before: the grid
  // holds both photos again once that listing is in.
  const bool both = apptest::WaitFor([&] { return grid()->selectKeys({second, third}, second) == 2; }, 10000);
  if (!both) {
    // What the grid holds instead, for the failure's reader.
    QStringList held;
    for (int i = 0; i < grid()->count(); ++i) {
      QVQtPath path;
      QVExploreService::sharedInstance()->pathFromKey(grid()->keyAt(i), &path);
      held << QStringLiteral("%1=%2").arg(grid()->keyAt(i).show(), path.path());
    }
    ADD_FAILURE() << "the grid holds " << grid()->count() << " cells, p02 " << second.show().toStdString()
                  << " at " << grid()->indexOfKey(second) << ", p03 " << third.show().toStdString()
                  << " at " << grid()->indexOfKey(third) << ": " << held.join(", ").toStdString();
    return;
  }
  ASSERT_EQ(fModule->filesToOpenOnSwitch(keys, contexts), 0);
  ASSERT_EQ(keys.size(), 2);
  ASSERT_NE(contexts, nullptr);
  QVRef<KTZDocContextMap> held(contexts);
  EXPECT_EQ(contexts->count(), 1);
  QVQtPath first;
  ASSERT_EQ(QVExploreService::sharedInstance()->pathFromKey(keys.first(), &first), 0);
  const QVariantList view = contexts->value(first.path()).toList();
  ASSERT_EQ(view.size(), 2);
  EXPECT_EQ(QVExploreKey::fromVariant(view.at(0)), fRootKey);
  EXPECT_EQ(view.at(1).toInt(), 2) << "a folder view";
}

}  // namespace
