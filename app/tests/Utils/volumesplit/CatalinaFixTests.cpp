// The repair of catalogue items recorded on the old startup volume, over a catalogue of the test's
// own in a fresh home, with the two volumes' identifiers (and each path's) given by the test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "HMCatalinaFix.h"
#include "QVExploreAlbum.h"
#include "QVExploreFolder.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {

const QString kOld = QStringLiteral("old-startup-volume");
const QString kData = QStringLiteral("data-volume");

// The lines of the core log and the debug messages written while it lives.
struct Capture {
  std::vector<std::string> log;
  QStringList debug;
  QVLoggerRef sink = QVLoggerCreate();
  QtMessageHandler previous = nullptr;
  static inline Capture* sCurrent = nullptr;
  Capture() {
    static const QVLoggerProcs procs{&Capture::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(sink, &procs, this);
    QVLogAddLogger(sink);
    sCurrent = this;
    previous = qInstallMessageHandler(&Capture::OnMessage);
  }
  ~Capture() {
    qInstallMessageHandler(previous);
    sCurrent = nullptr;
    QVLogRemoveLogger(sink);
    QVLoggerRelease(sink);
  }
  static void OnLog(void* context, CFStringRef line) {
    char buffer[1024] = {};
    CFStringGetCString(line, buffer, sizeof buffer, kCFStringEncodingUTF8);
    static_cast<Capture*>(context)->log.emplace_back(buffer);
  }
  static void OnMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (sCurrent) sCurrent->debug.append(text);
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

class CatalinaFix : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fHome.isValid());
    qputenv("ZELK_HOME", fHome.path().toUtf8());
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(fHome.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    QVExploreService::sRunning = true;
    ASSERT_TRUE(QDir().mkpath(fHome.path() + "/data/old/inner"));
  }
  void TearDown() override {
    HMCatalinaFix::setVolumeLookupForTesting(nullptr);
    QVExploreService::shutdown();
    QVExploreService::sRunning = false;
  }

  // "/" is the old volume, "/System/Volumes/Data" the data volume; below the home, "data/old"
  // lies on the old volume unless everything was catalogued on the split system.
  void useVolumes(bool catalogedBeforeSplit) {
    const QString oldRoot = fHome.path() + "/data/old";
    HMCatalinaFix::setVolumeLookupForTesting([oldRoot, catalogedBeforeSplit](const QVQtPath& path) {
      if (path.path() == "/System/Volumes/Data") return kData;
      if (path.path() == "/") return kOld;
      const bool old = path.path() == oldRoot || path.path().startsWith(oldRoot + "/");
      return old && catalogedBeforeSplit ? kOld : kData;
    });
  }

  QVExploreKey addFolder(const QString& path) {
    QVRef<QVExploreFolder> folder(new QVExploreFolder());
    folder->setPath(QVQtPath(path, true));
    folder->setName(QFileInfo(path).fileName());
    folder->setCatalogRoot(true);
    folder->setCataloged(true);
    EXPECT_EQ(QVExploreService::sharedInstance()->update(folder.get(), 0, QStringLiteral("test")), 0);
    return folder->key();
  }
  QVExploreKey addPhoto(const QString& path) {
    QFile(path).open(QIODevice::WriteOnly);
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto());
    photo->setPath(QVQtPath(path));
    photo->setName(QFileInfo(path).fileName());
    EXPECT_EQ(QVExploreService::sharedInstance()->update(photo.get(), 0, QStringLiteral("test")), 0);
    return photo->key();
  }
  QVExploreKey addAlbum(const QString& name, const QList<QVExploreKey>& members) {
    QVRef<QVExploreAlbum> album(new QVExploreAlbum());
    album->setName(name);
    for (const QVExploreKey& key : members) album->addItem(key);
    EXPECT_EQ(QVExploreService::sharedInstance()->update(album.get(), 0, QStringLiteral("test")), 0);
    return album->key();
  }
  QList<QVExploreKey> membersOf(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    QVRef<QVExploreBaseItem> held(item);
    auto* album = dynamic_cast<QVExploreAlbum*>(item);
    return album ? album->childKeys() : QList<QVExploreKey>();
  }
  QVExploreKey parentOf(const QVExploreKey& key) {
    QVExploreKey parent;
    EXPECT_EQ(QVExploreService::sharedInstance()->getParentKey(key, &parent), 0);
    return parent;
  }

  QTemporaryDir fHome;
};

struct Catalogue {
  const char* name;
  bool catalogedBeforeSplit;
  const char* summary;
  int membersNotRehomed;  // of the album's three
};

class CatalinaFixRun : public CatalinaFix, public ::testing::WithParamInterface<Catalogue> {};

// Photos, folders and an album catalogued before and after the split: the summary counts what was
// re-homed, the data volume's items are left, references follow, and the run returns the album
// write's code.
TEST_P(CatalinaFixRun, RehomesWhatTheOldVolumeHolds) {
  const Catalogue& c = GetParam();
  const QVExploreKey dataFolder = addFolder(fHome.path() + "/data");
  const QVExploreKey oldFolder = addFolder(fHome.path() + "/data/old");
  const QVExploreKey innerFolder = addFolder(fHome.path() + "/data/old/inner");
  const QVExploreKey first = addPhoto(fHome.path() + "/data/old/a.jpg");
  const QVExploreKey second = addPhoto(fHome.path() + "/data/old/inner/b.jpg");
  const QVExploreKey onData = addPhoto(fHome.path() + "/data/c.jpg");
  const QVExploreKey album = addAlbum("Trip", {first, onData, second});
  const QVExploreKey innerParent = parentOf(innerFolder);
  ASSERT_EQ(innerParent, oldFolder);
  ASSERT_EQ(parentOf(oldFolder), dataFolder);
  useVolumes(c.catalogedBeforeSplit);

  Capture capture;
  EXPECT_EQ(HMCatalinaFix::fix(nullptr), 0);

  EXPECT_TRUE(capture.logged(c.summary)) << (capture.log.empty() ? std::string() : capture.log.back());
  // The album lists the photos under their keys after the run (recomputed from the same paths).
  QList<QVExploreKey> expected;
  for (const char* name : {"/data/old/a.jpg", "/data/c.jpg", "/data/old/inner/b.jpg"}) {
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fHome.path() + name), &key), 0);
    expected.append(key);
  }
  QList<QVExploreKey> members = membersOf(album);
  std::sort(members.begin(), members.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(members, expected);
  // Each member that was not re-homed is reported and kept.
  EXPECT_EQ(capture.debug.count(QStringLiteral("Key not found.")), c.membersNotRehomed);
  // The inner folder's parent was re-homed with it; the old folder's parent (on the data volume)
  // was not, and is the one reported missing; the data folder has no parent to report.
  EXPECT_EQ(parentOf(innerFolder), innerParent);
  EXPECT_EQ(parentOf(oldFolder), dataFolder);
  EXPECT_FALSE(parentOf(dataFolder).isValid());
  EXPECT_EQ(capture.debug.count(QStringLiteral("Parent not found.")), c.catalogedBeforeSplit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalinaFixRun,
                         ::testing::Values(Catalogue{"BeforeTheSplit", true, "Catalina fix updated 2 photos and 2 folders.", 1},
                                           Catalogue{"OnTheSplitSystem", false, "Catalina fix updated 0 photos and 0 folders.", 3}),
                         [](const ::testing::TestParamInfo<Catalogue>& info) { return std::string(info.param.name); });

// The root folder keeps its key even when it carries the old volume's identifier.
TEST_F(CatalinaFix, RootFolderIsLeft) {
  const QVExploreKey root = addFolder(QStringLiteral("/"));
  HMCatalinaFix::setVolumeLookupForTesting([](const QVQtPath& path) {
    return path.path() == "/System/Volumes/Data" ? kData : kOld;
  });
  Capture capture;
  EXPECT_EQ(HMCatalinaFix::fix(nullptr), 0);
  EXPECT_TRUE(capture.logged("Catalina fix updated 0 photos and 0 folders."));
  QVExploreKey after;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(QStringLiteral("/"), true), &after), 0);
  EXPECT_EQ(after, root);
}

// Without a second volume there is nothing to move to: nothing is re-homed.
TEST_F(CatalinaFix, OneVolumeMovesNothing) {
  addPhoto(fHome.path() + "/data/old/a.jpg");
  HMCatalinaFix::setVolumeLookupForTesting([](const QVQtPath& path) {
    return path.path() == "/System/Volumes/Data" ? QString() : kOld;
  });
  Capture capture;
  EXPECT_EQ(HMCatalinaFix::fix(nullptr), 0);
  EXPECT_TRUE(capture.logged("Catalina fix updated 0 photos and 0 folders."));
}

}  // namespace
