// The placeholder document shown while a photo loads: of the photo's full size though the picture
// is smaller (standing as the picture does), opened as the document of the photo's location, its
// controller laid out with one layer per file layer or given the photo's settings.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "KTZRunInfo.h"
#include "PCDocItem.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {

QVRef<PCDocItem> PlaceholderItem(const QString& file, qint64 id) {
  QVRef<PCDocItem> item(new PCDocItem());
  item->width = 600;
  item->height = 400;
  item->key = QVExploreKey(QVExploreKey::kOriginCatalogue, id);
  item->path = QVQtPath(file);
  QVRef<QVPhotoLocation> location(new QVPhotoLocation(item->key, item->path, false));
  item->setLocation(location.get());
  QVImageRef picture = PCDocItem::createBackgroundColorImage(QColor(10, 20, 30), _QVSize{300, 200});
  item->setCacheImage(picture);
  if (picture) QVImageRelease(picture);
  return item;
}

TEST(DocItemFakeDoc, ThePlaceholderHasThePhotosSizeAndLayers) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(90, 100, 110));
  const QString jpeg = dir.filePath("j.jpg");
  ASSERT_TRUE(picture.save(jpeg, "JPG"));

  QVRef<PCDocItem> item = PlaceholderItem(jpeg, 901);
  KTZRunInfo run;
  ASSERT_EQ(item->makeFakeDoc(run), 0);
  HMDoc* opened = item->fakeHMDoc();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened, HMDocMgr::sharedInstance()->docWithInfo(item->location()));
  const _QVRect canvas = opened->canvasRect();
  EXPECT_EQ(canvas.width, 600);
  EXPECT_EQ(canvas.height, 400);
  PCStackDocCtrlr* controller = item->fakeDocCtrlr();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->numLayers(), 1);
  EXPECT_EQ(controller->layerAtIndex(0)->name(), "j.jpg");
  EXPECT_FLOAT_EQ(controller->canvasRect100().width, 600);
  HMDocMgr::sharedInstance()->removeDoc(opened, false);

  // A phone's portrait shot: the catalogue has the sides the file stores (400 x 600) and the
  // picture stands the way its orientation turns it (landscape here): the placeholder stands so.
  QVRef<PCDocItem> turned = PlaceholderItem(jpeg, 903);
  turned->width = 400;
  turned->height = 600;
  turned->orientation = 6;
  ASSERT_EQ(turned->makeFakeDoc(run), 0);
  ASSERT_NE(turned->fakeDocCtrlr(), nullptr);
  EXPECT_FLOAT_EQ(turned->fakeDocCtrlr()->canvasRect100().width, 600);
  EXPECT_FLOAT_EQ(turned->fakeDocCtrlr()->canvasRect100().height, 400);
  if (HMDoc* left = HMDocMgr::sharedInstance()->docWithInfo(turned->location()))
    HMDocMgr::sharedInstance()->removeDoc(left, false);

  // Settings that do not load: their code, and no placeholder kept.
  QVRef<PCDocItem> broken = PlaceholderItem(jpeg, 902);
  QVQtCF::Ref<CFDataRef> settings(QVQtCF::createData(QByteArray("not an archive")));
  broken->setSettings(settings.get());
  EXPECT_NE(broken->makeFakeDoc(run), 0);
  EXPECT_EQ(broken->fakeDocCtrlr(), nullptr);
  if (HMDoc* left = HMDocMgr::sharedInstance()->docWithInfo(broken->location()))
    HMDocMgr::sharedInstance()->removeDoc(left, false);

  // Without a picture there is nothing to show.
  QVRef<PCDocItem> bare(new PCDocItem());
  EXPECT_EQ(bare->makeFakeDoc(run), 1026);
}

}  // namespace
