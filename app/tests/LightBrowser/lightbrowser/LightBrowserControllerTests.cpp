// The light browser controller in the running edition (one process per edition through
// lightbrowser_edition_<id>): edition tests, opening photos and folders into the placeholder
// modules, the recent list's rules, moving a recent photo to the trash, the drop test and the
// edition's preview cache folder.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

#include "BLCtrlr.h"
#include "HMChooser.h"
#include "HMSettings.h"
#include "KTZPluginTransaction.h"
#include "ModulesTestSupport.h"
#include "QVImageCacheParams.h"
#include "QVProduct.h"
#include "QVQtPathUtils.h"

namespace moduletest {
namespace {

int RunningProduct() { return int(QVProductGetID(HMHostConfig::sharedInstance()->mProduct)); }

// What each edition's controller answers, by product id.
struct EditionRow {
  int product;
  const char* test;   // the edition test that answers true, "" for none
  const char* cache;  // the edition's cache folder name, "" for the base folder
  bool manyAndFolders;
};
const EditionRow kEditions[] = {
    {1, "", "", false},
    {3, "effects", "EffectsSaImageCache", false},
    {4, "portrait", "PortraitSaImageCache", false},
    {16, "hdr", "HdrSaImageCache", true},
    {18, "stelvo", "StelvoSaImageCache", true},
    {19, "corvane", "CorvaneSaImageCache", false},
    {20, "resize", "ResizeSaImageCache", true},
};

const EditionRow& Running() {
  for (const EditionRow& row : kEditions)
    if (row.product == RunningProduct()) return row;
  return kEditions[0];
}

QStringList gChosen;

class LightBrowserCtrlr : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    controller = BLCtrlr::sharedInstance();
    // Noise reduction opens nothing until its filmstrip is set up (the filmstrip tests do).
    controller->forgetEditFilmstripForTesting();
    HMSettings::sharedInstance()->setRecentFiles2({});
  }
  void TearDown() override {
    HMChooser::resetFunctions();
    BLCtrlr::setSandboxedForTesting(false);
    HMSettings::sharedInstance()->setRecentFiles2({});
    ModulesTest::TearDown();
  }
  static QList<QVExploreKey> Stored() {
    QList<QVExploreKey> keys;
    HMSettings::sharedInstance()->recentFiles2(keys);
    return keys;
  }
  // The edition's start module (the light browser in the single-module editions).
  static QString StartModule() { return HMHostConfig::sharedInstance()->defaultHostPluginID(); }
  BLCtrlr* controller = nullptr;
};

TEST_F(LightBrowserCtrlr, EditionTests) {
  const QString test = Running().test;
  EXPECT_EQ(controller->isEffects(), test == "effects");
  EXPECT_EQ(controller->isPortrait(), test == "portrait");
  EXPECT_EQ(controller->isHDR(), test == "hdr");
  EXPECT_EQ(controller->isStelvo(), test == "stelvo");
  EXPECT_EQ(controller->isCorvane(), test == "corvane");
  EXPECT_EQ(controller->isResize(), test == "resize");
  EXPECT_EQ(BLCtrlr::sharedInstance(), controller);
}

// The edition's cache folder below the browse cache location, "FastBrowse" in it (0700), the
// database beside that folder, and the two size classes.
TEST_F(LightBrowserCtrlr, PreviewCacheFolder) {
  const QString base = QDir::cleanPath(QString::fromStdString(widgettest::HomePath()) + "/cache-base");
  const QVQtPath path = BLCtrlr::getStandaloneDiskCachePath(QVQtPath(base, true));
  const QString name = Running().cache;
  EXPECT_EQ(path.path(), name.isEmpty() ? base : base + "/" + name);

  ASSERT_NE(controller->diskCacheParams(), nullptr);
  std::unique_ptr<QVImageCacheParams> made(BLCtrlr::createStandaloneDiskCacheParams());
  const QVImageCacheParams* params = made.get();
  ASSERT_NE(params, nullptr);
  const QFileInfo folder(params->fFolder);
  EXPECT_EQ(folder.fileName(), "FastBrowse");
  EXPECT_TRUE(folder.isDir());
  if (!name.isEmpty()) { EXPECT_EQ(QFileInfo(folder.path()).fileName(), name); }
  EXPECT_EQ(params->fDatabasePath, folder.path() + "/FastBrowse.db");
  struct stat info {};
  ASSERT_EQ(stat(params->fFolder.toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(params->kindSize(8), QSize(160, 120));
  EXPECT_FALSE(params->kindSize(4).isEmpty());
  EXPECT_EQ(params->kindMask(), 12);

  // Every call makes new parameters; a link where the folder would be is refused.
  std::unique_ptr<QVImageCacheParams> again(BLCtrlr::createStandaloneDiskCacheParams());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again.get(), params);
  EXPECT_EQ(again->fFolder, params->fFolder);
  const QString real = params->fFolder;
  ASSERT_TRUE(QDir().rename(real, real + ".moved"));
  ASSERT_EQ(symlink((real + ".moved").toLocal8Bit().constData(), real.toLocal8Bit().constData()), 0);
  EXPECT_EQ(BLCtrlr::createStandaloneDiskCacheParams(), nullptr);
  QFile::remove(real);
  ASSERT_TRUE(QDir().rename(real + ".moved", real));
}

// The drop table: one supported file everywhere; one folder, and two or more supported files,
// only where several photos open; remote URLs, unsupported files and mixtures never.
TEST_F(LightBrowserCtrlr, DropTest) {
  const QUrl photo = QUrl::fromLocalFile(HomeFile("drop-a.jpg"));
  const QUrl second = QUrl::fromLocalFile(HomeFile("drop-b.tif"));
  const QUrl text = QUrl::fromLocalFile(HomeFile("drop.txt"));
  const QUrl folder = QUrl::fromLocalFile(HomeFile("drop-folder", true));
  const QUrl missing = QUrl::fromLocalFile(HomeFile("drop-folder") + "/gone.jpg");
  const bool many = Running().manyAndFolders;
  const struct {
    QList<QUrl> urls;
    bool accepted;
  } cases[] = {
      {{photo}, true},
      {{text}, false},
      {{missing}, false},
      {{QUrl("https://127.0.0.1/a.jpg")}, false},
      {{folder}, many},
      {{photo, second}, many},
      {{photo, folder}, false},
      {{photo, text}, false},
      {{photo, QUrl("https://127.0.0.1/b.jpg")}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    QStringList shown;
    for (const QUrl& url : c.urls) shown << url.toString();
    EXPECT_EQ(controller->canHandleUrls(c.urls), c.accepted) << shown.join(' ').toStdString();
  }
}

// The recent list: at most 9, newest first; a listed key stays where it is; files that are gone
// drop out at the next read and the pruned list is stored.
TEST_F(LightBrowserCtrlr, RecentListRules) {
  if (controller->isStelvo()) {
    controller->addRecentFile(Key(HomeFile("never.jpg")));
    EXPECT_TRUE(Stored().isEmpty()) << "noise reduction records nothing";
    return;
  }
  QSignalSpy recorded(controller, &BLCtrlr::updateRecentFileSignal);
  QList<QVExploreKey> keys;
  QStringList paths;
  for (int i = 1; i <= 12; ++i) {
    paths << HomeFile(QString("recent-%1.jpg").arg(i, 2, 10, QChar('0')));
    keys << Key(paths.last());
    controller->addRecentFile(keys.last());
  }
  EXPECT_EQ(recorded.count(), 12);
  QList<QVExploreKey> expected;
  for (int i = 11; i >= 3; --i) expected << keys[i];
  EXPECT_EQ(Stored(), expected);
  controller->addRecentFile(keys[5]);
  EXPECT_EQ(Stored(), expected) << "a listed key does not move";
  EXPECT_EQ(HMSettings::sharedInstance()->lastQuickExportDir(), QFileInfo(paths[5]).absolutePath());

  ASSERT_TRUE(QFile::remove(paths[11]));
  ASSERT_TRUE(QFile::remove(paths[10]));
  expected.removeFirst();
  expected.removeFirst();
  EXPECT_EQ(controller->recentFiles(), expected);
  EXPECT_EQ(Stored(), expected) << "the pruned list is stored";
  EXPECT_TRUE(controller->hasRecentFiles());

  // A Lightroom host records nothing.
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  controller->addRecentFile(Key(HomeFile("from-host.jpg")));
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;
  EXPECT_EQ(Stored(), expected);
}

// In a sandboxed HDR edition a layered photo document is not recorded.
TEST_F(LightBrowserCtrlr, SandboxedHDRSkipsLayeredDocuments) {
  BLCtrlr::setSandboxedForTesting(true);
  const QVExploreKey layered = Key(HomeFile("merged.qvphoto"));
  const QVExploreKey photo = Key(HomeFile("plain.jpg"));
  controller->addRecentFile(layered);
  controller->addRecentFile(photo);
  if (controller->isStelvo()) {
    EXPECT_TRUE(Stored().isEmpty());
  } else if (controller->isHDR()) {
    EXPECT_EQ(Stored(), QList<QVExploreKey>{photo});
  } else {
    EXPECT_EQ(Stored(), QList<QVExploreKey>({photo, layered}));
  }
}

// A recent photo goes to the trash before it leaves the list; one whose file is gone only
// leaves the list.
TEST_F(LightBrowserCtrlr, DeleteRecentPhoto) {
  const QString kept = HomeFile("keep.jpg");
  const QString trashed = HomeFile("trash-me.jpg");
  const QString vanished = HomeFile("vanished.jpg");
  const QList<QVExploreKey> keys{Key(kept), Key(trashed), Key(vanished)};
  HMSettings::sharedInstance()->setRecentFiles2(keys);
  EXPECT_TRUE(controller->deleteRecentPhoto(keys[1]));
  EXPECT_FALSE(QFileInfo::exists(trashed));
  EXPECT_EQ(Stored(), QList<QVExploreKey>({keys[0], keys[2]}));
  ASSERT_TRUE(QFile::remove(vanished));
  EXPECT_TRUE(controller->deleteRecentPhoto(keys[2]));
  EXPECT_EQ(Stored(), QList<QVExploreKey>{keys[0]});
  EXPECT_TRUE(QFileInfo::exists(kept));
  EXPECT_FALSE(controller->deleteRecentPhoto(QVExploreKey())) << "no location";
  EXPECT_EQ(Stored(), QList<QVExploreKey>{keys[0]});
}

// One photo opens in the edition's module for a single-photo edit with its personality and is
// recorded; several open only where the edition takes several.
TEST_F(LightBrowserCtrlr, OpenOneAndSeveral) {
  Activate(StartModule());
  const QString one = HomeFile("one.jpg");
  controller->open(QList<QString>{one});
  const QString test = Running().test;
  const struct {
    const char* test;
    QString module, personality;
  } single[] = {
      {"hdr", kEdit, HMConstants::kQVKTZPluginIDDevelop},
      {"effects", kEdit, HMConstants::kQVKTZPluginIDDovraEffects},
      {"portrait", kEdit, HMConstants::kQVKTZPluginIDDovraPortrait},
      {"corvane", kEdit, HMConstants::kQVKTZPluginIDZandrel},
      {"resize", kResize, QString()},
  };
  bool opened = false;
  for (const auto& row : single) {
    if (test != row.test) continue;
    opened = true;
    EXPECT_EQ(manager->curPluginID(), row.module);
    if (!row.personality.isEmpty()) { EXPECT_EQ(manager->curPersonalityID(), row.personality); }
    EXPECT_TRUE(manager->editSingleImage());
    EXPECT_EQ(Stored(), QList<QVExploreKey>{Key(one)});
  }
  if (!opened) {
    EXPECT_EQ(manager->curPluginID(), StartModule()) << "nothing opens";
    // Noise reduction records nothing; an edition without a light browser (the full one) still
    // records a single location, as every edition but noise reduction does.
    EXPECT_EQ(Stored().isEmpty(), controller->isStelvo());
  }
}

TEST_F(LightBrowserCtrlr, OpenSeveral) {
  Activate(StartModule());
  controller->open(QList<QString>{HomeFile("many-1.jpg"), HomeFile("many-2.jpg")});
  if (controller->isResize()) {
    EXPECT_EQ(manager->curPluginID(), kResize) << "a switch request with both photos";
    EXPECT_FALSE(manager->editSingleImage());
  } else if (controller->isHDR()) {
    // The HDR merge's result opens and is the one recorded photo.
    EXPECT_EQ(manager->curPluginID(), kEdit);
    const QString merged = QString::fromStdString(widgettest::HomePath()) + "/many-2_HDR.qvphoto";
    EXPECT_EQ(Stored(), QList<QVExploreKey>{Key(merged)});
    return;
  } else {
    EXPECT_EQ(manager->curPluginID(), StartModule());
  }
  EXPECT_TRUE(Stored().isEmpty()) << "several photos are never recorded here";
}

// A folder gives its own supported files, in directory order; sub-folders, links and other
// files are left out. Seen through the file dialog's seam in the resize edition's switch.
TEST_F(LightBrowserCtrlr, OpenFolderOneLevelDeep) {
  const QString folder = HomeFile("folder-open", true);
  HomeFile("folder-open/a.jpg");
  HomeFile("folder-open/b.txt");
  HomeFile("folder-open/sub", true);
  HomeFile("folder-open/sub/c.jpg");
  ASSERT_EQ(symlink((folder + "/a.jpg").toLocal8Bit().constData(), (folder + "/link.jpg").toLocal8Bit().constData()), 0);
  gChosen = {folder};
  HMChooser::setOpenFileNamesFunction([](QWidget*, const QString&, const QString&, const QString&) { return gChosen; });
  Activate(StartModule());
  controller->open();
  if (controller->isStelvo() || Running().product == 1) {
    EXPECT_EQ(manager->curPluginID(), StartModule());
    return;
  }
  // One supported file: a single-photo edit of a.jpg, recorded.
  EXPECT_TRUE(manager->editSingleImage());
  ASSERT_NE(manager->transaction(), nullptr);
  EXPECT_EQ(manager->transaction()->files(), QList<QVQtPath>{QVQtPath(folder + "/a.jpg")});
  EXPECT_EQ(Stored(), QList<QVExploreKey>{Key(folder + "/a.jpg")});
}

// The edition's sample photo is copied from the extras' "Samples" folder into the user's
// pictures once and opened like any photo; without one nothing opens.
TEST_F(LightBrowserCtrlr, OpenSamplePhoto) {
  Activate(StartModule());
  const QString extras = HomeFile("extras", true);
  QVQtPathUtils::setFactoryContentLocation(QVQtPath(extras, true));
  controller->openSamplePhoto();
  EXPECT_EQ(manager->curPluginID(), StartModule()) << "no sample photo installed";
  HomeFile("extras/Samples", true);
  for (const char* file : {"HDR_Sample_Photo.CR2", "Effects_Sample_Photo.CR2", "Portrait_Sample_Photo.jpg",
                           "Stelvo_Sample_Photo.NEF", "Corvane_Sample_Photo.jpg", "Resize_Sample_Photo.jpg",
                           "Sample_Photo.CR2"})
    HomeFile(QString("extras/Samples/") + file);
  const QString copied = HMHostConfig::sharedInstance()->samplePhotoPath();
  ASSERT_FALSE(copied.isEmpty());
  controller->openSamplePhoto();
  QVQtPathUtils::setFactoryContentLocation(QVQtPath());
  const QString test = Running().test;
  if (test.isEmpty() || test == "stelvo") {
    EXPECT_EQ(manager->curPluginID(), StartModule());
    return;
  }
  EXPECT_TRUE(manager->editSingleImage());
  ASSERT_NE(manager->transaction(), nullptr);
  EXPECT_EQ(manager->transaction()->files(), QList<QVQtPath>{QVQtPath(copied)});
}

}  // namespace
}  // namespace moduletest
