// The import dialog over a scripted camera: the camera in the source box by its model name, its
// grid filled with its photos and videos, previews from the device for the cells drawn (one that
// does not decode keeps the placeholder), check boxes counted, a camera the file manager holds
// said in one message, and the camera pulled out while it is shown.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "BRImportDlg.h"
#include "BRImportPtpGridView.h"
#include "BRImportPtpModelAdaptor.h"
#include "BRImportSourceManagerLinux.h"
#include "BRImportVolumeGridView.h"
#include "CatalogueSuite.h"
#include "IQVImportController.h"
#include "QVFakeCameraAccess.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserItemEditHandler.h"
#include "ZarvoMessageBox.h"

namespace {

QByteArray JpegOf(const QColor& colour) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes;
}

QVFakeCameraAccess::FakeFile Item(const QString& name, const QByteArray& preview, bool video = false) {
  QVFakeCameraAccess::FakeFile f;
  f.file.folder = "/DCIM/100CANON";
  f.file.name = name;
  f.file.size = 100;
  f.file.isVideo = video;
  f.file.created = QDateTime(QDate(2026, 6, 1), QTime(8, 0), Qt::UTC);
  f.bytes = QByteArray(100, 'x');
  f.preview = preview;
  return f;
}

const CameraDevice kCanon{"usb:002,003", "Canon EOS R8", "usb:002,003"};

QStringList Rows(QComboBox* box) {
  QStringList rows;
  for (int i = 0; i < box->count(); ++i) rows << (box->itemText(i).isEmpty() ? "---" : box->itemText(i));
  return rows;
}

class PtpGrid : public apptest::CatalogueSuite {
 protected:
  static void SetUpTestSuite() {
    apptest::ConfigureEdition();
    // Before the process's source manager is made: it takes this camera layer for its life.
    sCameras = std::make_shared<QVFakeCameraAccess>();
    ICameraAccess::setShared(sCameras);
    CatalogueSuite::SetUpTestSuite();
  }
  void SetUp() override {
    QVNDService::sharedInstance()->resetForTesting();
    QVRef<QVNDServiceParams> service(new QVNDServiceParams());
    service->fDatastoreLocation = QVQtPath(fDir.path() + "/NDService");
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(service.get()), 0);
    BRImportSourceManagerLinux::setTestVolumes({fDir.path() + "/no-card"});
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + ": " + box.text;
      return QString();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    sCameras->unplug(kCanon.id);
    BRImportSourceManagerLinux::setTestVolumes({});
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  static inline std::shared_ptr<QVFakeCameraAccess> sCameras;
  QTemporaryDir fDir;
  QStringList fBoxes;
};

}  // namespace

TEST_F(PtpGrid, TheCamerasPhotosWithTheirPreviewsAndChecks) {
  sCameras->plug(kCanon, {Item("IMG_0001.JPG", JpegOf(Qt::red)), Item("IMG_0002.JPG", "not a picture"),
                          Item("IMG_0003.JPG", JpegOf(Qt::blue)), Item("MVI_0004.MOV", JpegOf(Qt::green), true)});
  BRImportDlg dialog(nullptr);
  auto* box = dialog.findChild<QComboBox*>("mSourceComboBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Rows(box), (QStringList{"Canon EOS R8", "---", "Choose..."}));
  box->setCurrentIndex(0);
  emit box->activated(0);
  BRImportPtpGridView* grid = dialog.ptpGridView();
  auto* count = dialog.findChild<QLabel*>("mNumberOfItemsLabel");
  ASSERT_EQ(grid->keyCount(), 4);
  EXPECT_EQ(count->text(), "4 of 4 files");
  EXPECT_TRUE(dialog.gridView()->isHidden()) << "the card's grid makes way";

  // Shown: the cells drawn ask for their previews; each that decodes arrives in the cache.
  dialog.resize(1200, 800);
  dialog.show();
  ZarvoBrowserController* cells = grid->gridController();
  ASSERT_EQ(cells->count(), 4);
  const auto previewed = [&](int i) {
    int serial = -1;
    return !grid->previewCache()->get(cells->keyAt(i), serial).isNull();
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return previewed(0) && previewed(2) && previewed(3); }, 60000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid->adaptor()->previewsPending() == 0; }, 60000));
  EXPECT_FALSE(previewed(1)) << "a preview that does not decode keeps the placeholder";

  // A click on a check box, then all and none.
  cells->editHandler()->selectCheckmark({cells->keyAt(1)}, false);
  EXPECT_EQ(count->text(), "3 of 4 files");
  grid->importController()->selectImportNone();
  EXPECT_EQ(grid->selectImportCount(), 0);
  grid->importController()->selectImportAll();
  EXPECT_EQ(count->text(), "4 of 4 files");

  // Pulled out while shown: the source goes, and its grid with it.
  sCameras->unplug(kCanon.id);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Rows(box) == QStringList{"Choose..."}; }, 10000))
      << qPrintable(Rows(box).join(", "));
  EXPECT_EQ(grid->keyCount(), 0);
}

// The previews kept: six screens of cells below five columns, three at five and more.
TEST_F(PtpGrid, ThePreviewsKeptFollowTheCellsOnTheScreen) {
  QList<QVFakeCameraAccess::FakeFile> files;
  const QByteArray preview = JpegOf(Qt::gray);
  for (int i = 0; i < 400; ++i) files << Item(QString("IMG_%1.JPG").arg(i, 4, 10, QChar('0')), preview);
  sCameras->plug(kCanon, files);
  BRImportDlg dialog(nullptr);
  dialog.resize(1200, 800);
  dialog.show();
  BRImportPtpGridView* grid = dialog.ptpGridView();
  ASSERT_EQ(grid->keyCount(), 400);
  const auto visible = [&] {
    const auto range = grid->gridController()->visibleRange();
    return range.isEmpty() ? 0 : range.last - range.first + 1;
  };
  grid->setNumColumns(7);
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible() > 7; }, 30000));
  grid->updateCacheCapacity();
  EXPECT_EQ(grid->previewCache()->capacity(), std::max(ZarvoBrowserCache::kDefaultCapacity, visible() * 3));
  grid->setNumColumns(4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return visible() > 0 && visible() % 4 == 0; }, 30000));
  grid->updateCacheCapacity();
  EXPECT_EQ(grid->previewCache()->capacity(), std::max(ZarvoBrowserCache::kDefaultCapacity, visible() * 6));
}

TEST_F(PtpGrid, ACameraHeldByAnotherProgramIsSaidOnce) {
  sCameras->plug(kCanon, {Item("IMG_0001.JPG", JpegOf(Qt::red))});
  sCameras->setListStatus(kCanon.id, ICameraAccess::kClaimed);
  BRImportDlg dialog(nullptr);
  ASSERT_EQ(dialog.ptpGridView()->keyCount(), 0);
  ASSERT_EQ(fBoxes.size(), 1) << qPrintable(fBoxes.join(" / "));
  EXPECT_EQ(
      fBoxes[0],
      "Canon EOS R8: The camera Canon EOS R8 is in use by another program. Close the file manager's window for it "
      "and try again.");
}
