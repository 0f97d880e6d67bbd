// Cataloguing folders: what a scan takes and what it leaves (links out of the root, FIFOs,
// names that are not UTF-8, folders it may not open), a folder's children and child folders, and
// a second scan finding a changed, a new and a deleted file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "IQVExploreCatalogPreviewGenerator.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreFolder.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class CatalogScan : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
    root = dir.path() + "/photos";
    QDir().mkpath(root);
    // A changed folder is looked at again after 20 ms, not the product's second: the tests make
    // change after change in one folder.
    QVExploreDSWatcher::setFolderIntervalForTesting(20);
  }
  void TearDown() override {
    QVExploreDSWatcher::setFolderIntervalForTesting(0);
    chmod((root + "/locked").toUtf8().constData(), 0700);
    QVExploreService::shutdown();
  }
  int Scan(QVExploreService::CatalogCounts* counts) {
    QVExploreBaseItem* folder = nullptr;
    int rc = service->discoverFolder(QVQtPath(root, true), &folder);
    if (rc != 0) return rc;
    const QVExploreKey key = folder->key();
    folder->Release();
    return service->catalogFolderSync({key}, 0, 1, nullptr, counts);
  }
  QTemporaryDir dir;
  QTemporaryDir outside;
  QString root;
  QVExploreService* service = QVExploreService::sharedInstance();
};

TEST_F(CatalogScan, TakesPhotosAndLeavesWhatItMustNot) {
  Write(root + "/a.jpg", "a");
  Write(root + "/sub/b.tif", "bb");
  Write(root + "/sub/clip.mp4", "v");
  Write(root + "/notes.txt", "t");
  Write(outside.path() + "/elsewhere.jpg", "e");
  Write(root + "/locked/hidden.jpg", "h");
  ASSERT_EQ(symlink(outside.path().toUtf8().constData(), (root + "/link").toUtf8().constData()), 0);
  ASSERT_EQ(symlink((outside.path() + "/elsewhere.jpg").toUtf8().constData(), (root + "/l.jpg").toUtf8().constData()),
            0);
  ASSERT_EQ(mkfifo((root + "/pipe.jpg").toUtf8().constData(), 0600), 0);
  Write(root + "/" + QString::fromLatin1("ok"), "");
  {
    const QByteArray bad = (root.toUtf8() + "/bad\xff.jpg");
    FILE* f = fopen(bad.constData(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
  }
  ASSERT_EQ(chmod((root + "/locked").toUtf8().constData(), 0), 0);
  const bool root_user = geteuid() == 0;

  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(Scan(&counts), 0);
  EXPECT_EQ(counts.photos, root_user ? 3 : 2);
  EXPECT_EQ(counts.videos, 1);
  // The link to a folder, the link to a file, the FIFO, the name that is not UTF-8, the folder it cannot open.
  EXPECT_EQ(counts.skipped, root_user ? 4 : 5);
  bool held = true;
  QVExploreKey key;
  ASSERT_EQ(service->keyFromPath(QVQtPath(outside.path() + "/elsewhere.jpg"), &key), 0);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  EXPECT_EQ(read, nullptr);  // never reached through the link
  ASSERT_EQ(service->isFolderCataloged(QVQtPath(root + "/sub", true), &held), 0);
  EXPECT_TRUE(held);
  QList<QVExploreKey> roots;
  ASSERT_EQ(service->getRootCatalogedFolders(&roots), 0);
  ASSERT_EQ(roots.size(), 1);
  QList<QVExploreKey> children;
  ASSERT_EQ(service->getChildren(roots[0], &children), 0);
  QStringList names;
  for (const QVExploreKey& child : children) {
    QVQtPath path;
    ASSERT_EQ(service->pathFromKey(child, &path), 0);
    names << path.filename();
  }
  EXPECT_EQ(names, root_user ? QStringList({"a.jpg", "locked", "sub"}) : QStringList({"a.jpg", "sub"}));
  // The child folders alone, in the same order: the folders panes' road, which reads no photo.
  ASSERT_EQ(service->getChildFolders(roots[0], &children), 0);
  names.clear();
  for (const QVExploreKey& child : children) {
    QVQtPath path;
    ASSERT_EQ(service->pathFromKey(child, &path), 0);
    names << path.filename();
  }
  EXPECT_EQ(names, root_user ? QStringList({"locked", "sub"}) : QStringList({"sub"}));
  QVExploreKey photo;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/a.jpg"), &photo), 0);
  ASSERT_EQ(service->getChildFolders(photo, &children), 0);
  EXPECT_TRUE(children.isEmpty());
  QVExploreAnalytics analytics;
  ASSERT_EQ(service->makeAnalytics(analytics), 0);
  EXPECT_EQ(analytics.rootCatalogedFolders, 1);
  EXPECT_EQ(analytics.catalogedPhotos, root_user ? 3 : 2);
}

TEST_F(CatalogScan, ASecondScanFindsChangedNewAndDeletedFiles) {
  Write(root + "/keep.jpg", "k");
  Write(root + "/change.jpg", "c");
  Write(root + "/delete.jpg", "d");
  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(Scan(&counts), 0);
  EXPECT_EQ(counts.changed, 3);
  QVExploreKey deleted, kept;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/delete.jpg"), &deleted), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/keep.jpg"), &kept), 0);

  Write(root + "/change.jpg", "changed");
  Write(root + "/new.jpg", "n");
  ASSERT_TRUE(QFile::remove(root + "/delete.jpg"));
  ASSERT_EQ(Scan(&counts), 0);
  EXPECT_EQ(counts.changed, 2);  // the changed file and the new one
  EXPECT_EQ(counts.removed, 1);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(deleted, &read), 0);
  EXPECT_EQ(read, nullptr);  // marked removed
  bool exists = true;
  ASSERT_EQ(service->exists(deleted, &exists), 0);
  EXPECT_FALSE(exists);
  QVExploreKey again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/keep.jpg"), &again), 0);
  EXPECT_EQ(again, kept);

  // The file comes back: the same key, its record again.
  Write(root + "/delete.jpg", "d");
  ASSERT_EQ(Scan(&counts), 0);
  ASSERT_EQ(service->readPhotoCopy(deleted, &read), 0);
  ASSERT_NE(read, nullptr);
  read->Release();
}

// A photo placed and catalogued by another writer while a scan of its folder runs (an import
// into a catalogued folder) is not taken for gone because the scan's walk came before it.
TEST_F(CatalogScan, APhotoCataloguedDuringAScanAfterItsWalkStaysCatalogued) {
  Write(root + "/old.jpg", "o");
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey key = folder->key();
  folder->Release();
  // The walk has read the folder once it closes it: the photo comes after that.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, root.toUtf8().constData(), IN_CLOSE_NOWRITE), 0);
  bool walked = false;
  int placed = -1;
  QVExploreKey late;
  const auto progress = [&] {
    alignas(inotify_event) char events[4096];
    ssize_t n = 0;
    while (!walked && (n = read(watch, events, sizeof events)) > 0)
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        walked = walked || event->len == 0;  // the folder itself, not a file in it
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    if (walked && placed < 0) {
      Write(root + "/placed.jpg", "p");
      placed = service->catalogFileSync(QVQtPath(root + "/placed.jpg"), &late);
    }
    return false;
  };
  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(service->catalogFolderSync({key}, 0, 1, progress, &counts), 0);
  close(watch);
  ASSERT_EQ(placed, 0) << "the scan asked nothing after its walk";
  EXPECT_EQ(counts.removed, 0);
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(late, &read), 0);
  ASSERT_NE(read, nullptr) << "the photo placed during the scan was marked removed";
  read->Release();
  // A file that did go is still found gone by the next scan.
  ASSERT_TRUE(QFile::remove(root + "/old.jpg"));
  ASSERT_EQ(service->catalogFolderSync({key}, 0, 1, nullptr, &counts), 0);
  EXPECT_EQ(counts.removed, 1);
}

// Lines written down from any thread and taken in one go, sorted or in the order written.
class Lines {
 public:
  void add(const QString& line) {
    std::lock_guard<std::mutex> hold(fLock);
    fLines << line;
  }
  QStringList take(bool sorted) {
    std::lock_guard<std::mutex> hold(fLock);
    QStringList out;
    out.swap(fLines);
    if (sorted) out.sort();
    return out;
  }

 private:
  std::mutex fLock;
  QStringList fLines;
};

// Writes down what the cataloguer asks of the preview generator: "create", "update" or "remove"
// and the file name.
class GeneratorRecorder : public IQVExploreCatalogPreviewGenerator {
 public:
  int createPreview(const QVPhotoLocation& location, bool&, bool&) override {
    return note("create", location.path());
  }
  int updatePreview(const QVPhotoLocation* location) override { return note("update", location->path()); }
  int removePreview(const QVPhotoLocation* location) override { return note("remove", location->path()); }
  int getPreview(const QVExploreKey&, QImage*) override { return 0; }
  QStringList take() { return fCalls.take(false); }

 private:
  int note(const char* what, const QVQtPath& path) {
    fCalls.add(QString::fromLatin1(what) + QLatin1Char(' ') + QFileInfo(path.path()).fileName());
    return 0;
  }
  Lines fCalls;
};

// The photos of a folder with a preview policy (or below one) are offered to the registered
// generator at each scan of its tree, and the new or rewritten ones at a scan of the folder's own
// entries: a removed photo's previews dropped, a rewritten one's renewed first; a folder without
// a policy, or no generator, asks nothing.
TEST_F(CatalogScan, APolicysPhotosAreOfferedToThePreviewGenerator) {
  Write(root + "/keep.jpg", "k");
  Write(root + "/change.jpg", "c");
  Write(root + "/delete.jpg", "d");
  Write(root + "/inner/below.jpg", "b");
  GeneratorRecorder generator;
  service->setPreviewGenerator(&generator);
  ASSERT_EQ(Scan(nullptr), 0);
  EXPECT_TRUE(generator.take().isEmpty()) << "no policy: nothing asked";

  QVExploreBaseItem* read = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &read), 0);
  QVRef<QVExploreBaseItem> folder(read);
  auto* rootFolder = dynamic_cast<QVExploreFolder*>(read);
  ASSERT_NE(rootFolder, nullptr);
  rootFolder->setUserPreviewSizePolicy(kQVExploreCatalogPreviewPolicyMinimal);
  ASSERT_EQ(service->update(rootFolder, 0, QStringLiteral("test")), 0);
  int32_t policy = 0;
  QVExploreKey inner;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root + "/inner", true), &inner), 0);
  ASSERT_EQ(service->catalogPreviewPolicy(inner, &policy), 0);
  EXPECT_EQ(policy, 1) << "a subfolder holds its root's policy";

  ASSERT_EQ(Scan(nullptr), 0);
  QStringList calls = generator.take();
  calls.sort();
  EXPECT_EQ(calls, QStringList({"create below.jpg", "create change.jpg", "create delete.jpg", "create keep.jpg"}));

  Write(root + "/change.jpg", "changed");
  Write(root + "/new.jpg", "n");
  ASSERT_TRUE(QFile::remove(root + "/delete.jpg"));
  ASSERT_EQ(Scan(nullptr), 0);
  calls = generator.take();
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls.first(), "remove delete.jpg") << calls.join(", ").toStdString();
  const qsizetype update = calls.indexOf("update change.jpg");
  ASSERT_GE(update, 0);
  EXPECT_EQ(calls.value(update + 1), "create change.jpg") << "renewed, then made";
  calls.sort();
  EXPECT_EQ(calls, QStringList({"create below.jpg", "create change.jpg", "create keep.jpg", "create new.jpg",
                                "remove delete.jpg", "update change.jpg"}));

  // The folder's own entries catalogued again after a change (as the folder watcher does): only
  // what changed is offered, the others' previews are not looked up again.
  Write(root + "/change.jpg", "changed again");
  QVExploreKey rootKey;
  ASSERT_EQ(service->keyFromPath(QVQtPath(root, true), &rootKey), 0);
  ASSERT_EQ(service->catalogFolderSync({rootKey}, QVExploreService::kCatalogThisFolderOnly, 1, nullptr), 0);
  EXPECT_EQ(generator.take(), QStringList({"update change.jpg", "create change.jpg"}));

  service->setPreviewGenerator(nullptr);
  ASSERT_EQ(Scan(nullptr), 0);
  EXPECT_TRUE(generator.take().isEmpty()) << "unregistered: nothing asked";
}

// Tells of each change it receives and of each folder the watcher catalogued again.
class WatchRecorder : public QVExploreService::IListener, public IQVExploreDSWatcherObserver {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    for (const _QVExploreServiceChange& change : changes) kinds << change.kind;
  }
  void folderChanged(const QVQtPath& folder) override {
    std::lock_guard<std::mutex> hold(lock);
    folders << folder.path();
  }
  QList<int> Kinds() {
    std::lock_guard<std::mutex> hold(lock);
    return kinds;
  }
  std::mutex lock;
  QList<int> kinds;
  QStringList folders;
};

bool Catalogued(QVExploreService* service, const QString& path) {
  QVExploreKey key;
  CBaseCore* photo = nullptr;
  if (service->keyFromPath(QVQtPath(path), &key) != 0 || service->readPhotoCopy(key, &photo) != 0 || !photo)
    return false;
  photo->Release();
  return true;
}

TEST_F(CatalogScan, WatchedFoldersAreCataloguedAgainAndHeldTreesWaitForTheirResume) {
  Write(root + "/a.jpg", "a");
  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(Scan(&counts), 0);
  auto* recorder = new WatchRecorder();
  service->addListener(recorder, 0);
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  watcher->addObserver(recorder);
  ASSERT_EQ(watcher->watch(QVQtPath(root, true)), 0);

  Write(root + "/b.jpg", "b");
  for (int i = 0; i < 300 && !Catalogued(service, root + "/b.jpg"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Catalogued(service, root + "/b.jpg"));

  ASSERT_EQ(watcher->hold(QVQtPath(root, true), true, true), 0);
  ASSERT_TRUE(watcher->waitIdle(3000));
  service->flushMessagesAndShutdownBus();  // what was announced so far arrives
  service->addListener(recorder, 0);
  const int before = int(recorder->Kinds().size());
  Write(root + "/c.jpg", "c");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(watcher->waitIdle(3000));
  EXPECT_FALSE(Catalogued(service, root + "/c.jpg"));
  EXPECT_EQ(recorder->Kinds().size(), before);
  EXPECT_EQ(watcher->resume(QVQtPath(root, true), true), 0);
  EXPECT_EQ(watcher->resume(QVQtPath(root, true), true), 1016);
  for (int i = 0; i < 300 && !Catalogued(service, root + "/c.jpg"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(Catalogued(service, root + "/c.jpg"));
  ASSERT_TRUE(watcher->waitIdle(3000));
  service->flushMessagesAndShutdownBus();
  EXPECT_TRUE(recorder->Kinds().mid(before).contains(1));
  watcher->removeObserver(recorder);
  {
    std::lock_guard<std::mutex> hold(recorder->lock);
    EXPECT_TRUE(recorder->folders.contains(root));
  }
  recorder->Release();
}

TEST_F(CatalogScan, ACancelledScanAnswers1007) {
  Write(root + "/a.jpg", "a");
  QVExploreBaseItem* folder = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(root, true), &folder), 0);
  const QVExploreKey key = folder->key();
  folder->Release();
  EXPECT_EQ(service->catalogFolderSync({key}, 0, 1, [] { return true; }), 1007);
}

// Keeps the changed files a watched folder reported, as "<kind> <name> <content>" lines.
class FileRecorder : public IQVExploreDSWatcherObserver {
 public:
  void folderChanged(const QVQtPath&) override {}
  void dataSourceChangedCallback(const QList<QVExploreDSWatcherResult>& results) override {
    for (const QVExploreDSWatcherResult& result : results)
      lines.add(QStringLiteral("%1 %2 %3")
                    .arg(result.kind)
                    .arg(result.path.filename())
                    .arg(result.contentChanged ? "content" : "entry"));
  }
  QStringList Take() { return lines.take(true); }
  Lines lines;
};

TEST_F(CatalogScan, AWatchedFolderTellsItsObserversWhichFilesChangedAndHow) {
  Write(root + "/a.jpg", "aaaa");
  Write(root + "/b.jpg", "bbbb");
  Write(root + "/c.jpg", "cccc");
  Write(root + "/d.jpg", "dddd");
  QVExploreService::CatalogCounts counts;
  ASSERT_EQ(Scan(&counts), 0);
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  FileRecorder recorder, paused, other;
  watcher->addObserver(&recorder);
  watcher->addObserver(&paused);
  watcher->addObserver(&other);  // watches nothing
  ASSERT_EQ(watcher->watch(QVQtPath(root, true), &recorder), 0);
  ASSERT_EQ(watcher->watch(QVQtPath(root, true), &paused), 0);
  ASSERT_EQ(watcher->pause(&paused), 0);
  EXPECT_EQ(watcher->watchCount(QVQtPath(root, true)), 2);
  struct Row {
    const char* what;
    std::function<void()> change;
    QStringList told;
  };
  const QString temporary = root + "/.save.tmp";
  const Row rows[] = {
      {"a file added", [&] { Write(root + "/e.jpg", "eeee"); }, {"2 e.jpg entry"}},
      {"a file removed", [&] { QFile::remove(root + "/b.jpg"); }, {"3 b.jpg entry"}},
      {"a file renamed", [&] { QFile::rename(root + "/c.jpg", root + "/f.jpg"); }, {"2 f.jpg entry", "3 c.jpg entry"}},
      {"a file rewritten in place", [&] { Write(root + "/d.jpg", "DDDDDD"); }, {"4 d.jpg content"}},
      {"a file written beside and renamed over",
       [&] {
         Write(temporary, "AAAA");
         ::rename(temporary.toUtf8().constData(), (root + "/a.jpg").toUtf8().constData());
       },
       {"4 a.jpg content"}},
      {"a file touched (its times set alone)",
       [&] {
         const struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
         ::utimensat(AT_FDCWD, (root + "/d.jpg").toUtf8().constData(), times, 0);
       },
       {"4 d.jpg content"}},
      {"a link and a FIFO appearing",
       [&] {
         ::symlink((root + "/a.jpg").toUtf8().constData(), (root + "/link.jpg").toUtf8().constData());
         ::mkfifo((root + "/fifo.jpg").toUtf8().constData(), 0600);
         Write(root + "/g.jpg", "gggg");
       },
       {"2 g.jpg entry"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    row.change();
    QStringList told;
    for (int i = 0; i < 500 && told.size() < row.told.size(); ++i) {
      ASSERT_TRUE(watcher->waitIdle(3000));
      told += recorder.Take();
      if (told.size() < row.told.size()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    told.sort();
    EXPECT_EQ(told, row.told);
  }
  EXPECT_TRUE(paused.Take().isEmpty()) << "a paused observer was told";
  EXPECT_TRUE(other.Take().isEmpty()) << "an observer of no folder was told";
  // Two watches, two unwatches: then the folder is no longer watched.
  EXPECT_EQ(watcher->unwatch(QVQtPath(root, true), &paused), 0);
  EXPECT_EQ(watcher->watchCount(QVQtPath(root, true)), 1);
  EXPECT_EQ(watcher->unwatch(QVQtPath(root, true), &recorder), 0);
  EXPECT_EQ(watcher->watchCount(QVQtPath(root, true)), 0);
  EXPECT_EQ(watcher->unwatch(QVQtPath(root, true), &recorder), 1016);
  watcher->removeObserver(&recorder);
  watcher->removeObserver(&paused);
  watcher->removeObserver(&other);
}

// Waits until the recorder was told at least count lines (or 20 s passed): the lines, sorted.
QStringList ToldAtLeast(QVExploreDSWatcher* watcher, FileRecorder& recorder, qsizetype count) {
  QStringList told;
  for (int i = 0; i < 2000 && told.size() < count; ++i) {
    watcher->waitIdle(3000);
    told += recorder.Take();
    if (told.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  told.sort();
  return told;
}

// A watched folder removed or renamed away: its files are told removed and leave the catalogue;
// the folder is then looked at until it is back, when its files are told added and catalogued
// again under their keys.
TEST_F(CatalogScan, AWatchedFolderThatGoesEmptiesAndIsFollowedUntilItComesBack) {
  QVExploreDSWatcher::setPollIntervalForTesting(50);
  struct Row {
    const char* what;
    std::function<void(const QString&)> away;
    std::function<void(const QString&)> back;
  };
  const Row rows[] = {
      {"removed", [](const QString& folder) { QDir(folder).removeRecursively(); },
       [](const QString& folder) {
         Write(folder + "/a.jpg", "a2");
         Write(folder + "/b.jpg", "b2");
       }},
      {"renamed away", [](const QString& folder) { QDir().rename(folder, folder + ".away"); },
       [](const QString& folder) { QDir().rename(folder + ".away", folder); }},
  };
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  FileRecorder recorder;
  watcher->addObserver(&recorder);
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const QString folder = root + QStringLiteral("/shown%1").arg(++n);
    Write(folder + "/a.jpg", "a");
    Write(folder + "/b.jpg", "b");
    ASSERT_EQ(Scan(nullptr), 0);
    QVExploreKey a;
    ASSERT_EQ(service->keyFromPath(QVQtPath(folder + "/a.jpg"), &a), 0);
    ASSERT_TRUE(Catalogued(service, folder + "/a.jpg"));
    const int polled = watcher->polledCount();
    ASSERT_EQ(watcher->watch(QVQtPath(folder, true), &recorder), 0);
    row.away(folder);
    EXPECT_EQ(ToldAtLeast(watcher, recorder, 2), QStringList({"3 a.jpg entry", "3 b.jpg entry"}));
    ASSERT_TRUE(watcher->waitIdle(3000));
    EXPECT_FALSE(Catalogued(service, folder + "/a.jpg"));
    EXPECT_FALSE(Catalogued(service, folder + "/b.jpg"));
    EXPECT_EQ(watcher->polledCount(), polled + 1);
    row.back(folder);
    EXPECT_EQ(ToldAtLeast(watcher, recorder, 2), QStringList({"2 a.jpg entry", "2 b.jpg entry"}));
    ASSERT_TRUE(watcher->waitIdle(3000));
    EXPECT_TRUE(Catalogued(service, folder + "/a.jpg"));
    QVExploreKey again;
    ASSERT_EQ(service->keyFromPath(QVQtPath(folder + "/a.jpg"), &again), 0);
    EXPECT_EQ(again, a) << "the photo came back under another key";
    EXPECT_EQ(watcher->polledCount(), polled) << "the folder back has its kernel watch again";
    // The kernel watch is the folder's again: a new file is told.
    Write(folder + "/c.jpg", "c");
    EXPECT_EQ(ToldAtLeast(watcher, recorder, 1), QStringList({"2 c.jpg entry"}));
    EXPECT_EQ(watcher->unwatch(QVQtPath(folder, true), &recorder), 0);
  }
  watcher->removeObserver(&recorder);
  QVExploreDSWatcher::setPollIntervalForTesting(0);
}

// Out of kernel watches (forced here): the watch still holds, the folder is looked at at
// intervals and its changes are told and catalogued; its last unwatch ends the looks.
TEST_F(CatalogScan, AFolderWithoutAKernelWatchIsLookedAtInstead) {
  QVExploreDSWatcher::setPollIntervalForTesting(50);
  QVExploreDSWatcher::setKernelWatchLimitForTesting(0);
  Write(root + "/a.jpg", "a");
  ASSERT_EQ(Scan(nullptr), 0);
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  FileRecorder recorder;
  watcher->addObserver(&recorder);
  // The watcher idle first, as it is when a folder is added to a quiet catalogue: its first look
  // must not wait for some other change to wake it.
  ASSERT_TRUE(watcher->waitIdle(3000));
  ASSERT_EQ(watcher->watch(QVQtPath(root, true), &recorder), 0);
  EXPECT_EQ(watcher->watchCount(QVQtPath(root, true)), 1);
  EXPECT_EQ(watcher->polledCount(), 1);
  Write(root + "/b.jpg", "b");
  const struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
  ::utimensat(AT_FDCWD, (root + "/a.jpg").toUtf8().constData(), times, 0);
  EXPECT_EQ(ToldAtLeast(watcher, recorder, 2), QStringList({"2 b.jpg entry", "4 a.jpg content"}));
  ASSERT_TRUE(watcher->waitIdle(3000));
  EXPECT_TRUE(Catalogued(service, root + "/b.jpg"));
  EXPECT_EQ(watcher->unwatch(QVQtPath(root, true), &recorder), 0);
  EXPECT_EQ(watcher->polledCount(), 0);
  watcher->removeObserver(&recorder);
  QVExploreDSWatcher::setKernelWatchLimitForTesting(-1);
  QVExploreDSWatcher::setPollIntervalForTesting(0);
}

// Appends a line to a file, as a log grows.
void Append(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write("a line\n");
}

// Waits until the watcher has looked at changed folders more often than before (or 20 s passed),
// and is idle again.
QVExploreDSWatcher::Counts LookedAfter(QVExploreDSWatcher* watcher, int before) {
  for (int i = 0; i < 2000 && watcher->counts().looks <= before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  watcher->waitIdle(3000);
  return watcher->counts();
}

// A change is looked at, but the folder is catalogued again only when what its cataloguing reads
// changed: its sub-folders, or its photos' names, sizes and times; not for a log or a hidden file
// growing beside them.
TEST_F(CatalogScan, AWatchedFolderIsCataloguedAgainOnlyWhenWhatItsCataloguingReadsChanged) {
  Write(root + "/a.jpg", "a");
  Write(root + "/notes.txt", "notes");
  ASSERT_EQ(Scan(nullptr), 0);
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  auto* recorder = new WatchRecorder();
  watcher->addObserver(recorder);
  ASSERT_EQ(watcher->watch(QVQtPath(root, true)), 0);
  ASSERT_TRUE(watcher->waitIdle(3000));
  const struct {
    const char* what;
    std::function<void()> change;
    bool catalogued;
  } rows[] = {
      {"a log grows", [&] { Append(root + "/notes.txt"); }, false},
      {"a log is made", [&] { Write(root + "/other.log", "x"); }, false},
      {"a hidden file grows", [&] { Write(root + "/.state", "xy"); }, false},
      {"a photo is added", [&] { Write(root + "/b.jpg", "b"); }, true},
      {"a photo is rewritten", [&] { Write(root + "/a.jpg", "a bigger photo"); }, true},
      {"a photo is renamed", [&] { QFile::rename(root + "/b.jpg", root + "/c.jpg"); }, true},
      {"a sub-folder is made", [&] { QDir(root).mkdir("Day 1"); }, true},
      {"a sub-folder is removed", [&] { QDir(root).rmdir("Day 1"); }, true},
      {"a log is removed", [&] { QFile::remove(root + "/other.log"); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const QVExploreDSWatcher::Counts before = watcher->counts();
    {
      std::lock_guard<std::mutex> hold(recorder->lock);
      recorder->folders.clear();
    }
    row.change();
    const QVExploreDSWatcher::Counts after = LookedAfter(watcher, before.looks);
    EXPECT_GT(after.looks, before.looks) << "the change was not looked at";
    EXPECT_EQ(after.catalogued > before.catalogued, row.catalogued);
    std::lock_guard<std::mutex> hold(recorder->lock);
    EXPECT_EQ(recorder->folders.contains(root), row.catalogued) << "folderChanged told";
  }
  EXPECT_TRUE(Catalogued(service, root + "/c.jpg"));
  EXPECT_FALSE(Catalogued(service, root + "/b.jpg"));
  EXPECT_EQ(watcher->unwatch(QVQtPath(root, true)), 0);
  watcher->removeObserver(recorder);
  recorder->Release();
}

// A folder written to all the time is looked at once a second, with all the changes of that
// second; its last change is not lost.
TEST_F(CatalogScan, AFolderChangingAllTheTimeIsLookedAtOnceASecond) {
  QVExploreDSWatcher::setFolderIntervalForTesting(0);  // the product's second
  Write(root + "/notes.txt", "notes");
  ASSERT_EQ(Scan(nullptr), 0);
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  FileRecorder recorder;
  watcher->addObserver(&recorder);
  ASSERT_EQ(watcher->watch(QVQtPath(root, true), &recorder), 0);
  ASSERT_TRUE(watcher->waitIdle(3000));
  const int before = watcher->counts().looks;
  QElapsedTimer writing;
  writing.start();
  // 25 lines 20 ms apart: about half a second of changes.
  for (int i = 0; i < 25; ++i) {
    Append(root + "/notes.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Write(root + "/last.jpg", "the last change");
  const qint64 wrote = writing.elapsed();
  QStringList told;
  for (int i = 0; i < 2000 && !told.contains("2 last.jpg entry"); ++i) {
    watcher->waitIdle(3000);
    told += recorder.Take();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(told.contains("2 last.jpg entry")) << told.join(", ").toStdString();
  EXPECT_TRUE(told.contains("4 notes.txt content"));
  ASSERT_TRUE(watcher->waitIdle(3000));
  const int looks = watcher->counts().looks - before;
  EXPECT_GE(looks, 1);
  // One look at the first change, one a second later with the rest (a slower machine may need
  // one more second for the writes).
  EXPECT_LE(looks, 2 + int(wrote / 1000)) << wrote << " ms of writes";
  EXPECT_TRUE(Catalogued(service, root + "/last.jpg"));
  EXPECT_EQ(watcher->unwatch(QVQtPath(root, true), &recorder), 0);
  watcher->removeObserver(&recorder);
}

}  // namespace
