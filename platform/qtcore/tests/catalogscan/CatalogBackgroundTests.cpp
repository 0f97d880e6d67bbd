// Explore (a folder's own entries or its tree, through a filter, cancelled, or listed before its
// files' metadata is read on the loader), the loader's background cataloguing (catalog,
// catalogFileAsync, held while the cataloguer pauses), and reads cancelled by their caller.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CatalogServiceTest.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "SpawnProgram.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class Recorder : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    received += changes;
    arrived.notify_all();
  }
  // True when n changes of kind (with exactly these hints, when given) have come within ms: the
  // bus delivers on its own thread, so what was announced may not have arrived yet.
  bool waitFor(int kind, int n, int ms, std::optional<uint32_t> hints = std::nullopt) {
    std::unique_lock<std::mutex> hold(lock);
    return arrived.wait_for(hold, std::chrono::milliseconds(ms), [&] {
      int seen = 0;
      for (const _QVExploreServiceChange& change : received)
        seen += change.kind == kind && (!hints || change.hints == *hints);
      return seen >= n;
    });
  }
  int count(int kind, uint32_t hints) {
    std::lock_guard<std::mutex> hold(lock);
    int n = 0;
    for (const _QVExploreServiceChange& change : received) n += change.kind == kind && change.hints == hints;
    return n;
  }
  int count(int kind) {
    std::lock_guard<std::mutex> hold(lock);
    int n = 0;
    for (const _QVExploreServiceChange& change : received) n += change.kind == kind;
    return n;
  }
  std::mutex lock;
  std::condition_variable arrived;
  QList<_QVExploreServiceChange> received;
};

class CatalogBackground : public CatalogServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CatalogServiceTest::SetUp());
    root = dir.path() + "/photos";
    QDir().mkpath(root);
  }
  QVExplorePhoto* Read(const QString& path) {
    QVExploreKey key;
    EXPECT_EQ(service->keyFromPath(QVQtPath(path), &key), 0);
    CBaseCore* photo = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &photo), 0);
    return static_cast<QVExplorePhoto*>(photo);
  }
  QString root;
};

TEST_F(CatalogBackground, ExploreTakesAFoldersEntriesOrItsTreeThroughTheFilter) {
  WriteFile(root + "/a.jpg", "a");
  WriteFile(root + "/b.tif", "b");
  WriteFile(root + "/sub/c.jpg", "c");
  QVQtPathFilter jpegOnly;
  jpegOnly.clearExtensions();
  jpegOnly.addExtension("jpg");
  QVExploreKey key;
  ASSERT_EQ(service->explore(QVQtPath(root, true), jpegOnly, {}, nullptr, &key), 0);
  QList<QVExploreKey> children;
  ASSERT_EQ(service->getChildren(key, &children), 0);
  QStringList names;
  for (const QVExploreKey& child : children) {
    QVQtPath path;
    ASSERT_EQ(service->pathFromKey(child, &path), 0);
    names << path.filename();
  }
  EXPECT_EQ(names, (QStringList{"a.jpg", "sub"})) << "the folder's own entries, the subfolder made known";
  QVExploreBaseItem* photo = nullptr;
  QVExploreKey inner;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/sub/c.jpg"), &inner), 0);
  ASSERT_EQ(service->readCopy(inner, 0, &photo), 0);
  EXPECT_EQ(photo, nullptr) << "not catalogued below the folder";

  // The whole tree with the first flag; the same key for the folder.
  QVExploreService::ExploreParams tree;
  tree.catalogTree = true;
  QVExploreKey again;
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), tree, nullptr, &again), 0);
  EXPECT_EQ(again, key);
  ASSERT_EQ(service->readCopy(inner, 0, &photo), 0);
  ASSERT_NE(photo, nullptr);
  photo->Release();

  // A progress that cancels: 1007.
  EXPECT_EQ(service->explore(
                QVQtPath(root, true), QVQtPathFilter(), tree, [] { return true; }, &again),
            1007);
  EXPECT_EQ(service->explore(QVQtPath(), QVQtPathFilter(), tree, nullptr, &again), 1005);
  EXPECT_EQ(service->explore(QVQtPath(root + "/none", true), QVQtPathFilter(), tree, nullptr, &again), 1016);
}

TEST_F(CatalogBackground, TheLoaderCataloguesQueuedWorkOnlyWhileTheCataloguerMayRun) {
  WriteFile(root + "/a.jpg", "a");
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey key = folder->key();
  folder->Release();
  EXPECT_EQ(service->catalog({key}, 0), 1063) << "no loader yet";
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  ASSERT_EQ(service->runLoaderThread(), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));

  service->pauseCataloger();
  WriteFile(root + "/b.jpg", "b");
  ASSERT_EQ(service->catalog({key}, 0), 0);
  EXPECT_FALSE(service->waitCatalogerIdle(300)) << "held while paused";
  QVExploreKey b;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/b.jpg"), &b), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(b, 0, &item), 0);
  EXPECT_EQ(item, nullptr);
  service->resumeCataloger();
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  ASSERT_EQ(service->readCopy(b, 0, &item), 0);
  ASSERT_NE(item, nullptr);
  item->Release();

  // One file again in the background, forced although it did not change.
  QVExplorePhoto* before = Read(root + "/a.jpg");
  ASSERT_NE(before, nullptr);
  const int64_t revision = before->revision();
  ASSERT_EQ(service->catalogFileAsync(before->key(), QVExploreService::kCatalogFileForce, 7), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  QVExplorePhoto* after = Read(root + "/a.jpg");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->revision(), revision + 1);
  EXPECT_EQ(service->catalogFileAsync(key, 0, 0), 1005) << "a folder is no file";
  EXPECT_EQ(service->catalogFileAsync(QVExploreKey(), 0, 0), 1016);
  before->Release();
  after->Release();
  service->flushMessagesAndShutdownBus();
  EXPECT_GE(recorder->count(_QVExploreServiceChange::kAdded), 2);
  EXPECT_GE(recorder->count(_QVExploreServiceChange::kChanged), 1);
  recorder->Release();
}

TEST_F(CatalogBackground, TheLoaderSleepsWithoutWorkOrWhilePausedAndWakesForBoth) {
  WriteFile(root + "/a.jpg", "a");
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey key = folder->key();
  folder->Release();
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  ASSERT_EQ(service->runLoaderThread(), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));

  // Nothing queued: no wake-up over 2 s of waiting for an announcement that does not come
  // (nothing is removed here).
  const int64_t idle = service->loaderWakeupsForTesting();
  EXPECT_FALSE(recorder->waitFor(_QVExploreServiceChange::kRemoved, 1, 2000));
  EXPECT_EQ(service->loaderWakeupsForTesting(), idle) << "the idle loader woke";

  // Work queued while paused: held, and no wake-up while it waits for the resume.
  service->pauseCataloger();
  WriteFile(root + "/b.jpg", "b");
  ASSERT_EQ(service->catalog({key}, 0), 0);
  EXPECT_FALSE(service->waitCatalogerIdle(300)) << "held while paused";
  const int64_t paused = service->loaderWakeupsForTesting();
  EXPECT_FALSE(service->waitCatalogerIdle(2000)) << "held while paused";
  EXPECT_EQ(service->loaderWakeupsForTesting(), paused) << "the paused loader woke";
  service->resumeCataloger();
  ASSERT_TRUE(service->waitCatalogerIdle(20000)) << "the resume did not reach the loader";
  EXPECT_GT(service->loaderWakeupsForTesting(), paused);
  QVExplorePhoto* b = Read(root + "/b.jpg");
  ASSERT_NE(b, nullptr) << "b.jpg was not catalogued after the resume";
  b->Release();
  recorder->Release();
}

// A folder never seen, listed from its directory entries: the files a name-ordered listing shows
// first are written alone and first, and their keys are told, in that order, while the folder's
// other files have no rows yet; the exploration then writes the others as before.
TEST_F(CatalogBackground, ExploreWritesTheListingsFirstFilesFirstAndTellsTheirKeys) {
  struct Case {
    int first;
    bool descending;
    QStringList expected;
  };
  const QStringList names = {"p10.jpg", "p2.jpg", "p1.jpg", "P3.jpg", "p20.jpg"};
  const std::vector<Case> cases = {
      {2, false, {"p1.jpg", "p2.jpg"}},
      {3, true, {"p20.jpg", "p10.jpg", "P3.jpg"}},
      {9, false, {"p1.jpg", "p2.jpg", "P3.jpg", "p10.jpg", "p20.jpg"}},
  };
  ASSERT_EQ(service->runLoaderThread(), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  service->pauseCataloger();
  int n = 0;
  for (const Case& c : cases) {
    const QString folder = root + QStringLiteral("/case%1").arg(n++);
    QDir().mkpath(folder + "/below");
    for (const QString& name : names) WriteFile(folder + "/" + name, "x");
    WriteFile(folder + "/below/p0.jpg", "x");
    QVExploreService::ExploreParams params;
    params.recordsLater = true;
    params.catalogTree = true;
    params.firstFiles = c.first;
    params.firstDescending = c.descending;
    QStringList told;
    int calls = 0;
    qsizetype rowsWhenTold = -1;
    params.firstWritten = [&](const QList<QVExploreKey>& keys) {
      ++calls;
      for (const QVExploreKey& key : keys) {
        QVQtPath path;
        EXPECT_EQ(service->pathFromKey(key, &path), 0);
        told.append(QFileInfo(path.path()).fileName());
      }
      QVExploreKey folderKey;
      QList<QVExploreKey> children;
      EXPECT_EQ(service->keyFromPath(QVQtPath(folder, true), &folderKey), 0);
      EXPECT_EQ(service->getChildren(folderKey, &children), 0);
      rowsWhenTold = 0;
      for (const QVExploreKey& child : children) {
        int32_t type = 0;
        EXPECT_EQ(service->typeFromKey(child, &type), 0);
        rowsWhenTold += type != kExploreItemFolder;
      }
    };
    QVExploreKey key;
    ASSERT_EQ(service->explore(QVQtPath(folder, true), QVQtPathFilter(), params, nullptr, &key), 0);
    EXPECT_EQ(calls, 1) << c.first;
    EXPECT_EQ(told, c.expected) << c.first;
    EXPECT_EQ(rowsWhenTold, c.expected.size()) << "only the first files had rows when they were told";
    QList<QVExploreKey> children;
    ASSERT_EQ(service->getChildren(key, &children), 0);
    EXPECT_EQ(children.size(), names.size() + 1) << "the other files and the folder below follow";
    QVExplorePhoto* below = Read(folder + "/below/p0.jpg");
    EXPECT_NE(below, nullptr) << "a file below the folder is never among its first";
    if (below) below->Release();
  }
  service->resumeCataloger();
}

// A folder never seen, listed before its files are read: the rows come from the directory
// entries at once (no metadata yet), the loader reads the files next, the rating and capture
// date written into a file arrive then, and the folder's contents are announced as changed.
TEST_F(CatalogBackground, ExploreListsNewFilesFirstAndTheLoaderReadsThemNext) {
  const auto run = [](const char* program, const QStringList& args) {
    std::vector<std::string> words;
    for (const QString& arg : args) words.push_back(arg.toStdString());
    return zelktest::SpawnProgram(program, words);
  };
  ASSERT_TRUE(run("/usr/bin/convert", {"-size", "16x8", "xc:gray", root + "/rated.jpg"}));
  ASSERT_TRUE(run("exiftool", {"-q", "-overwrite_original", "-XMP:Rating=3", "-DateTimeOriginal=2021:07:04 10:11:12",
                               root + "/rated.jpg"}));
  ASSERT_TRUE(run("/usr/bin/convert", {"-size", "16x8", "xc:white", root + "/plain.jpg"}));
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  QVExploreService::ExploreParams later;
  later.recordsLater = true;
  QVExploreKey key;
  // Without a loader the files are read during the explore, as without the option.
  const QString first = dir.path() + "/first";
  QDir().mkpath(first);
  ASSERT_TRUE(QFile::copy(root + "/rated.jpg", first + "/rated.jpg"));
  ASSERT_EQ(service->explore(QVQtPath(first, true), QVQtPathFilter(), later, nullptr, &key), 0);
  {
    QVExplorePhoto* photo = Read(first + "/rated.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->rating(), 3);
    photo->Release();
  }

  ASSERT_EQ(service->runLoaderThread(), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  service->pauseCataloger();
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), later, nullptr, &key), 0);
  QList<QVExploreKey> children;
  ASSERT_EQ(service->getChildren(key, &children), 0);
  EXPECT_EQ(children.size(), 2) << "listed from the directory entries";
  {
    QVExplorePhoto* photo = Read(root + "/rated.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->rating(), 0) << "not read yet";
    EXPECT_FALSE(photo->captureDate().isValid());
    photo->Release();
  }
  EXPECT_FALSE(service->waitCatalogerIdle(300)) << "the reading waits for the cataloguer";
  service->resumeCataloger();
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  {
    QVExplorePhoto* photo = Read(root + "/rated.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->rating(), 3) << "the file's rating, taken when its metadata is first read";
    EXPECT_EQ(photo->captureDate().toString("yyyy-MM-ddTHH:mm:ss"), "2021-07-04T10:11:12");
    QVExploreBaseItem* withRecord = nullptr;
    ASSERT_EQ(service->readCopy(photo->key(), QVExploreService::kReadMetadata, &withRecord), 0);
    ASSERT_NE(withRecord, nullptr);
    {
      QVExploreItemLocker lock(withRecord);
      EXPECT_TRUE(static_cast<QVExploreMediaItem*>(withRecord)->hasMetadata()) << "its record is read";
    }
    withRecord->Release();
    // A rating given in the catalogue stays through later readings of the unchanged file.
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(5);
    }
    ASSERT_EQ(service->update(photo, QVExploreService::kUpdateMarksOnly, "test"), 0);
    photo->Release();
  }
  ASSERT_EQ(service->catalog({key}, QVExploreService::kCatalogThisFolderOnly), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  {
    QVExplorePhoto* photo = Read(root + "/rated.jpg");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->rating(), 5);
    photo->Release();
  }
  // Reading a listed photo's metadata is no change of its file (its pictures stay): it tells of
  // marks that come from the file, and says so. A file written anew is a change of the file.
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  EXPECT_EQ(recorder->count(_QVExploreServiceChange::kChanged, _QVExploreServiceChange::kHintFileChanged), 0);
  EXPECT_TRUE(recorder->waitFor(_QVExploreServiceChange::kChanged, 2, 20000,
                                _QVExploreServiceChange::kHintUserMetadata | _QVExploreServiceChange::kHintFromFile));
  ASSERT_TRUE(run("/usr/bin/convert", {"-size", "32x16", "xc:black", root + "/plain.jpg"}));
  ASSERT_EQ(service->catalog({key}, QVExploreService::kCatalogThisFolderOnly), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  service->flushMessagesAndShutdownBus();
  EXPECT_EQ(recorder->count(_QVExploreServiceChange::kChanged, _QVExploreServiceChange::kHintFileChanged), 1);
  EXPECT_EQ(recorder->count(_QVExploreServiceChange::kChanged, _QVExploreServiceChange::kHintContentsChanged), 1);
  recorder->Release();
}

// A photo listed from its directory entry and written back whole before the loader reads its file
// (a preview made for it stores its processing time, a bad file is marked) still has its file's
// fields read next: the write is the item's, the wait for the file's reading the catalogue's own.
TEST_F(CatalogBackground, AWriteOfAListedPhotoLeavesItsFileToBeReadNext) {
  const auto run = [](const char* program, const QStringList& args) {
    std::vector<std::string> words;
    for (const QString& arg : args) words.push_back(arg.toStdString());
    return zelktest::SpawnProgram(program, words);
  };
  ASSERT_TRUE(run("/usr/bin/convert", {"-size", "16x8", "xc:gray", root + "/dated.jpg"}));
  ASSERT_TRUE(run("exiftool", {"-q", "-overwrite_original", "-XMP:Rating=2", "-ISO=200",
                               "-DateTimeOriginal=2022:05:06 07:08:09", root + "/dated.jpg"}));
  ASSERT_EQ(service->runLoaderThread(), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  service->pauseCataloger();
  QVExploreService::ExploreParams later;
  later.recordsLater = true;
  QVExploreKey key;
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), later, nullptr, &key), 0);
  struct Write {
    const char* what;
    int32_t options;
  };
  // Each way a program writes a listed photo back: its processing time kept without a message, and
  // a plain write.
  for (const Write& write : {Write{"keep dates", QVExploreService::kUpdateNoMessage | QVExploreService::kUpdateKeepDates},
                             Write{"plain", 0}}) {
    QVExplorePhoto* listed = Read(root + "/dated.jpg");
    ASSERT_NE(listed, nullptr);
    EXPECT_FALSE(listed->captureDate().isValid()) << "not read yet";
    {
      QVExploreItemLocker lock(listed);
      listed->setLastProcessedTime(1234);
    }
    EXPECT_EQ(service->update(listed, write.options, "test"), 0) << write.what;
    listed->Release();
  }
  service->resumeCataloger();
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  QVExplorePhoto* photo = Read(root + "/dated.jpg");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->captureDate().toString("yyyy-MM-ddTHH:mm:ss"), "2022-05-06T07:08:09") << "the file was not read";
  EXPECT_EQ(photo->width(), 16);
  EXPECT_EQ(photo->iso(), 200);
  EXPECT_EQ(photo->rating(), 2) << "the file's rating, taken at its first reading";
  EXPECT_EQ(photo->lastProcessedTime(), 1234) << "the program's own write stays";
  photo->Release();
  // Read once: a later scan of the unchanged file leaves the record as it is.
  ASSERT_EQ(service->catalog({key}, QVExploreService::kCatalogThisFolderOnly), 0);
  ASSERT_TRUE(service->waitCatalogerIdle(20000));
  photo = Read(root + "/dated.jpg");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->lastProcessedTime(), 1234);
  photo->Release();
}

// Explore pairs a raw file with the JPEG of its base name (whatever their case), found in the
// folder it walked, and a raw stored again after its JPEG went loses the partner.
TEST_F(CatalogBackground, ExplorePairsRawsWithTheJpegsOfTheirFolder) {
  ASSERT_TRUE(
      zelktest::SpawnProgram("/usr/bin/convert", {"-size", "8x8", "xc:gray", (root + "/one.jpg").toStdString()}));
  ASSERT_TRUE(QFile::copy(root + "/one.jpg", root + "/Two.JPG"));
  for (const char* raw : {"one.NEF", "two.cr2", "lone.nef"}) WriteFile(root + "/" + raw, "not really a raw file");
  QVExploreKey folder;
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), {}, nullptr, &folder), 0);
  const auto key = [this](const QString& name) {
    QVExploreKey k;
    EXPECT_EQ(service->keyFromPath(QVQtPath(root + "/" + name), &k), 0) << name.toStdString();
    return k;
  };
  auto* node = new QVExploreSearchNode();
  node->setParent(folder);
  node->setGroupRawPlusJpg(true);
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
  EXPECT_EQ(view->groupedJpgKeyForRawKey(key("one.NEF")), key("one.jpg"));
  EXPECT_EQ(view->groupedJpgKeyForRawKey(key("two.cr2")), key("Two.JPG"));
  EXPECT_FALSE(view->photoHasGroupedJpg(key("lone.nef")));
  view->Release();
  ASSERT_TRUE(QFile::remove(root + "/one.jpg"));
  WriteFile(root + "/one.NEF", "not really a raw file, changed");
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), {}, nullptr, &folder), 0);
  ASSERT_EQ(service->searchAdvancedSync(node, nullptr, &view), 0);
  EXPECT_FALSE(view->photoHasGroupedJpg(key("one.NEF")));
  EXPECT_EQ(view->groupedJpgKeyForRawKey(key("two.cr2")), key("Two.JPG"));
  view->Release();
  node->Release();
}

TEST_F(CatalogBackground, ReadsAnswer1007WhileTheirCallerCancels) {
  WriteFile(root + "/a.jpg", "a");
  QVExploreKey key;
  ASSERT_EQ(service->explore(QVQtPath(root, true), QVQtPathFilter(), {}, nullptr, &key), 0);
  QList<QVExploreKey> children;
  bool cancelled = false;
  {
    QVExploreService::ScopedReadCancel guard([&cancelled] { return cancelled; });
    EXPECT_EQ(service->getChildren(key, &children), 0);
    EXPECT_EQ(children.size(), 1);
    cancelled = true;
    EXPECT_EQ(service->getChildren(key, &children), 1007);
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readCopy(key, 0, &item), 1007);
  }
  EXPECT_EQ(service->getChildren(key, &children), 0) << "the guard's end lets reads go on";
}

}  // namespace
