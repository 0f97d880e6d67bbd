// The light browser controller's HDR merges in the running edition: bracketed photos opened
// together, the runs that do not merge, the host-driven merge, and the clean-up of the file a
// merge made for the Lightroom host, which never takes a file or link put in its place.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>

#include "BLCtrlr.h"
#include "BRHDRMgr.h"
#include "BRHDRPlugin.h"
#include "KTZRunInfo.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "ModulesTestSupport.h"
#include "QVStandInResults.h"

namespace moduletest {
namespace {

class LightBrowserHDR : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    controller = BLCtrlr::sharedInstance();
    HMSettings::sharedInstance()->setRecentFiles2({});
    Activate(HMHostConfig::sharedInstance()->defaultHostPluginID());
  }
  void TearDown() override {
    QVStandInResults::clear();
    HMSettings::sharedInstance()->setRecentFiles2({});
    ModulesTest::TearDown();
  }
  static QList<QVExploreKey> Stored() {
    QList<QVExploreKey> keys;
    HMSettings::sharedInstance()->recentFiles2(keys);
    return keys;
  }
  // A JPEG bracket of the size in the test's home.
  static QString Bracket(const QString& name, int width = 40, int height = 30) {
    const QString path = QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
  static QString Home(const QString& name) {
    return QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
  }
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Locations of the paths (the caller releases them).
  static QList<QVPhotoLocation*> Locations(const QStringList& paths) {
    QList<QVPhotoLocation*> locations;
    for (const QString& path : paths) {
      QVPhotoLocation* location = nullptr;
      EXPECT_EQ(QVPhotoLocationFactory::initialize(Key(path), &location), 0) << path.toStdString();
      if (location) locations.append(location);
    }
    return locations;
  }
  void OpenHDR(const QStringList& paths) {
    const QList<QVPhotoLocation*> locations = Locations(paths);
    controller->openHDR(locations);
    for (QVPhotoLocation* location : locations) location->Release();
  }
  BLCtrlr* controller = nullptr;
};

// Two brackets opened together in the HDR edition merge into "<key frame>_HDR.qvphoto" beside them
// (of two brackets of one exposure the later is the darker one, the key frame);
// only that result is recorded, and it opens for a single-photo edit in the effects module.
// Elsewhere several photos never merge.
TEST_F(LightBrowserHDR, OpeningBracketsTogetherMergesAndRecordsTheResult) {
  const QString first = Bracket("bracket-1.jpg");
  const QString second = Bracket("bracket-2.jpg");
  const QString merged = Home("bracket-2_HDR.qvphoto");
  controller->open(QList<QString>{first, second});
  EXPECT_FALSE(controller->hasHDRModelAdaptor());
  if (!controller->isHDR()) {
    EXPECT_FALSE(QFileInfo::exists(merged));
    return;
  }
  ASSERT_TRUE(QFileInfo(merged).isFile());
  EXPECT_EQ(Stored(), QList<QVExploreKey>{Key(merged)});
  EXPECT_EQ(manager->curPluginID(), kEdit);
  EXPECT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDDovraEffects);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(second));
  // Another merge of the same photos never replaces the first result.
  const QByteArray before = Read(merged);
  OpenHDR({first, second});
  EXPECT_EQ(QDir(QString::fromStdString(widgettest::HomePath())).entryList({"bracket-2_HDR*.qvphoto"}).size(), 2);
  EXPECT_EQ(Read(merged), before);
}

// Runs that do not merge show the manager's message (or none when cancelled), record nothing,
// write nothing, and leave no adaptor behind.
TEST_F(LightBrowserHDR, RunsThatDoNotMergeChangeNothing) {
  const QString a = Bracket("r-a.jpg");
  const QString b = Bracket("r-b.jpg");
  const QString small = Bracket("r-small.jpg", 20, 10);
  QStringList fourteen;
  for (int i = 0; i < 14; ++i) fourteen.append(Bracket(QStringLiteral("r-%1.jpg").arg(i)));
  const struct {
    const char* name;
    QStringList paths;
    const char* forced;
    int code;
    const char* title;
    const char* message;
  } rows[] = {
      {"one photo", {a}, "", 0, "Not Enough Photos to Create an HDR", "Too few valid photos"},
      {"fourteen", fourteen, "", 0, "Too Many Photos for HDR creation", "is 13.  Please deselect"},
      {"sizes differ", {a, small}, "", 0, "Not Enough Photos to Create an HDR", "need to match"},
      {"cancelled", {a, b}, BRHDRMgr::kDialogRun, 1007, "", ""},
      {"cannot merge", {a, b}, BRHDRMgr::kMergeRun, 1112, "HDR Error", "These files cannot be merged."},
      {"other failure", {a, b}, BRHDRMgr::kMergeRun, 1026, "HDR Error", "Could not recover from 1026 error."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QVStandInResults::clear();
    if (*row.forced) QVStandInResults::force(row.forced, row.code);
    boxes.clear();
    OpenHDR(row.paths);
    EXPECT_FALSE(controller->hasHDRModelAdaptor());
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_TRUE(QDir(QString::fromStdString(widgettest::HomePath())).entryList({"*.qvphoto"}).isEmpty());
    ASSERT_EQ(boxes.size(), *row.title ? 1 : 0);
    if (!*row.title) continue;
    EXPECT_EQ(boxes.first().title, QString::fromLatin1(row.title));
    EXPECT_EQ(boxes.first().text, QString::fromLatin1(row.title));
    EXPECT_TRUE(boxes.first().informativeText.contains(QString::fromLatin1(row.message)))
        << boxes.first().informativeText.toStdString();
  }
}

// A failed run for the Lightroom host announces the conduit's cancel; a successful one does not.
TEST_F(LightBrowserHDR, AFailedRunForLightroomCancelsTheHostsEdit) {
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  QSignalSpy cancel(HMEmitter::getSharedInstance(), &HMEmitter::documentConduitCancel);
  OpenHDR({Bracket("lr-a.jpg")});
  EXPECT_EQ(cancel.count(), 1);
  OpenHDR({Bracket("lr-a.jpg"), Bracket("lr-b.jpg")});
  EXPECT_EQ(cancel.count(), 1);
}

// Files handed over by a host: the completion gets Develop and the result's key, nothing is
// recorded, and the merge's code comes back; a path the catalogue cannot take leaves too few.
TEST_F(LightBrowserHDR, HostDrivenMerge) {
  const QString a = Bracket("host-a.jpg");
  const QString b = Bracket("host-b.jpg");
  QStringList modules;
  QList<QVExploreKey> keys;
  qint64 serialDuringMerge = 0;
  const auto completion = [&](const QString& module, const QVExploreKey& key) {
    modules.append(module);
    keys.append(key);
    serialDuringMerge = controller->makeStandaloneBrowserPhotoSerial(a);
    return 1003;  // dropped
  };
  EXPECT_EQ(controller->makeStandaloneBrowserPhotoSerial(a), 0) << "no merge runs";
  EXPECT_EQ(controller->runHDRConduit({QVQtPath(a), QVQtPath(b)}, completion), 0);
  EXPECT_EQ(modules, QStringList{HMConstants::kQVKTZPluginIDDevelop});
  EXPECT_EQ(keys, QList<QVExploreKey>{Key(Home("host-b_HDR.qvphoto"))});
  EXPECT_TRUE(Stored().isEmpty());
  EXPECT_FALSE(controller->hasHDRModelAdaptor());
  EXPECT_NE(serialDuringMerge, 0) << "the merge's adaptor answers while it runs";
  EXPECT_EQ(controller->makeStandaloneBrowserPhotoSerial(a), 0);

  EXPECT_EQ(controller->runHDRConduit({QVQtPath(a), QVQtPath(Home("missing.jpg"))}, completion), 1007);
  EXPECT_EQ(keys.size(), 1);
  QVStandInResults::force(BRHDRMgr::kDialogRun, 1007);
  EXPECT_EQ(controller->runHDRConduit({QVQtPath(a), QVQtPath(b)}, completion), 1007);
  EXPECT_EQ(keys.size(), 1);
  EXPECT_FALSE(controller->hasHDRModelAdaptor());
}

// The clean-up deletes the merge's own file and sidecar for the Lightroom host; a second call
// finds nothing. A user's file put in the merged file's place, or a link there, is left alone,
// and so is the sidecar beside it.
TEST_F(LightBrowserHDR, TemporaryLightroomFileCleanUpTakesOnlyTheMergesOwnFile) {
  const QString neighbour = Bracket("lr-neighbour.jpg");
  const struct {
    const char* name;
    const char* replace;  // "" keep the merge's file, "file" a user's file, "link" a link to one
    bool deleted;
  } rows[] = {{"the merge's file", "", true}, {"a user's file in its place", "file", false}, {"a link in its place", "link", false}};
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
    const QString first = Bracket(QStringLiteral("t%1-a.jpg").arg(n));
    OpenHDR({first, Bracket(QStringLiteral("t%1-b.jpg").arg(n))});
    const QString merged = Home(QStringLiteral("t%1-b_HDR.qvphoto").arg(n));
    const QString sidecar = Home(QStringLiteral("t%1-b_HDR.zelk").arg(n));
    ++n;
    ASSERT_TRUE(QFileInfo(merged).isFile());
    ASSERT_EQ(controller->temporaryHostFileKey(), Key(merged));
    Write(sidecar, "settings");
    const QString user = Home(QStringLiteral("user-%1.qvphoto").arg(n));
    if (QByteArray(row.replace) == "file") {
      ASSERT_TRUE(QFile::remove(merged));
      Write(merged, "a user's own file");
    } else if (QByteArray(row.replace) == "link") {
      Write(user, "a user's own file");
      ASSERT_TRUE(QFile::remove(merged));
      ASSERT_EQ(symlink(user.toLocal8Bit().constData(), merged.toLocal8Bit().constData()), 0);
    }
    controller->deleteTemporaryLightroomFile();
    struct stat info {};
    EXPECT_EQ(lstat(merged.toLocal8Bit().constData(), &info) == 0, !row.deleted);
    EXPECT_EQ(QFileInfo::exists(sidecar), !row.deleted);
    if (QByteArray(row.replace) == "file") { EXPECT_EQ(Read(merged), "a user's own file"); }
    if (QByteArray(row.replace) == "link") {
      EXPECT_TRUE(QFileInfo(merged).isSymLink());
      EXPECT_EQ(Read(user), "a user's own file");
    }
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(neighbour));
    // The key stays; a second call finds nothing of its own to delete.
    EXPECT_EQ(controller->temporaryHostFileKey(), Key(merged));
    controller->deleteTemporaryLightroomFile();
    EXPECT_EQ(lstat(merged.toLocal8Bit().constData(), &info) == 0, !row.deleted);
    EXPECT_EQ(QFileInfo::exists(sidecar), !row.deleted);
  }
  // Without the Lightroom host a merge keeps no temporary file.
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;
  OpenHDR({Bracket("none-a.jpg"), Bracket("none-b.jpg")});
  EXPECT_FALSE(controller->temporaryHostFileKey().isValid());
  controller->deleteTemporaryLightroomFile();
  EXPECT_TRUE(QFileInfo(Home("none-b_HDR.qvphoto")).isFile());
}

// The HDR module hands the paths of its run's photos to the light browser in their order, once the
// activation has returned; a run without photos hands an empty list. In the HDR edition the light
// browser then merges them.
TEST_F(LightBrowserHDR, TheHDRModuleHandsItsPhotosToTheLightBrowserAfterActivating) {
  BRHDRPlugin* module = BRHDRPlugin::sharedInstance();
  KTZPluginInfo info;
  ASSERT_EQ(module->info(info), 0);
  EXPECT_EQ(info.pluginID, HMConstants::kQVKTZPluginIDHDR);
  EXPECT_EQ(info.environment, kKTZPluginEnvironmentBrowseLight);
  for (const QStringList& paths : {QStringList{Bracket("m-1.jpg"), Bracket("m-2.jpg"), Bracket("m-3.jpg")}, QStringList{}}) {
    SCOPED_TRACE(paths.size());
    QSignalSpy handed(module, &BRHDRPlugin::activateHdrPluginSignal);
    KTZRunInfo run;
    for (QVPhotoLocation* location : Locations(paths)) {
      _KTZRunInfoPhoto photo;
      photo.location = location;
      run.addPhoto(photo);
      location->Release();
    }
    // A photo without a location is skipped.
    _KTZRunInfoPhoto none;
    run.addPhoto(none);
    ASSERT_EQ(module->activate(run), 0);
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).value<QList<QString>>(), QList<QString>(paths.begin(), paths.end()));
    // Of three brackets of one exposure the middle one is the key frame.
    const QString merged = Home("m-2_HDR.qvphoto");
    if (paths.isEmpty()) continue;
    EXPECT_FALSE(QFileInfo::exists(merged)) << "the light browser opens them after the activation";
    if (!controller->isHDR()) {
      QCoreApplication::processEvents();
      continue;
    }
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(merged) && clock.elapsed() < 60000) QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo(merged).isFile());
    module->deactivate(run, kKTZExitModeApply);
  }
}

// After a module-wizard batch the light browser's hand-over file goes only for the Lightroom host.
TEST_F(LightBrowserHDR, TheHDRModuleCleansUpOnlyAfterALightroomBatch) {
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  OpenHDR({Bracket("w-a.jpg"), Bracket("w-b.jpg")});
  const QString merged = Home("w-b_HDR.qvphoto");
  // Other editions never merge: nothing of theirs to clean up.
  if (!controller->isHDR()) return;
  ASSERT_TRUE(QFileInfo::exists(merged));
  BRHDRPlugin* module = BRHDRPlugin::sharedInstance();
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;
  module->pluginWizardCompleteSlot();
  EXPECT_TRUE(QFileInfo::exists(merged));
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  module->pluginWizardCompleteSlot();
  EXPECT_FALSE(QFileInfo::exists(merged));
}

}  // namespace
}  // namespace moduletest
