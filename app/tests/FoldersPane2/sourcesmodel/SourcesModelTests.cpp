// The shared sources model over a real catalogue and a folder tree on disk: nodes with their
// parents and children, the queues that take a GUID once, scans of unknown and offline folders,
// counted watches, folders made and removed on disk while watched, and the two-stage shut-down.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUuid>

#include <chrono>
#include <functional>
#include <thread>

#include "QVExploreServiceChange.h"
#include "SourcesTestSupport.h"

namespace {

using sourcestest::SignalLog;
using sourcestest::SourcesTest;
using sourcestest::WaitFor;

TEST_F(SourcesTest, ACataloguedFolderComesWithItsParentsAndChildFolders) {
  const QString root = catalogue("Shoots");
  ASSERT_FALSE(root.isEmpty());
  const QString june = guidOf("Shoots/2024/June");
  ASSERT_EQ(model->updateModelNode(june), 0);
  BRSourcesSharedModel::t_SourceData data;
  ASSERT_TRUE(model->getData(june, false, data));
  EXPECT_EQ(data.name, "June");
  EXPECT_EQ(data.path.path(), path("Shoots/2024/June"));
  EXPECT_TRUE(data.cataloged) << "a folder below a catalogued root is catalogued";
  EXPECT_FALSE(data.catalogRoot);
  EXPECT_TRUE(data.online);
  EXPECT_TRUE(data.existsOnDisk);
  EXPECT_EQ(data.parentGuid, guidOf("Shoots/2024"));
  EXPECT_TRUE(model->exists(guidOf("Shoots/2024"))) << "the parent is refreshed first";
  QStringList parentage;
  ASSERT_TRUE(model->getCompleteParentage(june, parentage));
  ASSERT_GE(parentage.size(), 2);
  EXPECT_EQ(parentage.mid(parentage.size() - 2), (QStringList{root, guidOf("Shoots/2024")}));
  ASSERT_TRUE(model->getData(root, true, data));
  EXPECT_TRUE(data.catalogRoot);
  // A record read while the catalogue still wrote the folder's entries is read again.
  EXPECT_TRUE(WaitFor([&] {
    return model->getData(root, false, data) && QStringList(data.children.begin(), data.children.end()) ==
                                                    QStringList{guidOf("Shoots/2024"), guidOf("Shoots/2025")};
  }));
  QStringList none;
  EXPECT_TRUE(model->getCompleteParentage(QString(), none) == false);
  EXPECT_FALSE(model->getData(QString(), true, data)) << "an empty GUID reads nothing";
}

// The queues take a GUID once, and hand it back once when it is cancelled; a change message for a
// queued folder does not queue it again.
TEST_F(SourcesTest, AGuidIsQueuedOnce) {
  model->hintShutdown();  // the worker stops taking work, so the queues hold what they get
  ASSERT_TRUE(WaitFor([&] { return !model->isRunning(); }));
  const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
  model->requestScan(guid);
  model->requestScan(guid);
  EXPECT_TRUE(model->cancelScan(guid));
  EXPECT_FALSE(model->cancelScan(guid)) << "two requests for one GUID are one scan";
  model->requestUpdate(guid);
  model->requestUpdate(guid);
  EXPECT_TRUE(model->cancelUpdate(guid));
  EXPECT_FALSE(model->cancelUpdate(guid));
  EXPECT_FALSE(model->threadWorkToDo());
  // Ignored once hinted.
  _QVExploreServiceChange change;
  change.kind = _QVExploreServiceChange::kChanged;
  change.itemType = kExploreItemFolder;
  change.guid = guid;
  model->message({change});
  EXPECT_FALSE(model->threadWorkToDo()) << "change messages are ignored after the hint";
  ASSERT_EQ(BRSourcesSharedModel::initialize(), 0);
  ASSERT_TRUE(model->isRunning());
}

// A scan of a GUID the catalogue does not know takes its node out and tells the panes once; a
// scan of a folder whose volume is not there leaves its node as it was.
TEST_F(SourcesTest, ScansOfUnknownAndUnreachableFolders) {
  SignalLog signals_(model);
  const QString unknown = QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool created = false;
  BRSourcesSharedModel::Node* node = model->getOrCreateNode(unknown, created);
  ASSERT_TRUE(created);
  node->Release();
  model->requestScan(unknown);
  ASSERT_TRUE(model->waitIdle(20000));
  EXPECT_FALSE(model->exists(unknown));
  EXPECT_EQ(signals_.removals(unknown), 1);

  catalogue("Other");
  const QString trip = guidOf("Other/Trip");
  ASSERT_EQ(model->updateModelNode(trip), 0);
  // The catalogue now has the folder where nothing is mounted. (Deleting it on disk would not do:
  // a folder gone from a watched root is the catalogue's to remove, and its watcher may see that
  // before the scan runs.)
  ASSERT_EQ(QVExploreService::sharedInstance()->updatePath(QVQtPath(path("Other/Trip"), true),
                                                           QVQtPath(fDir->path() + "/unplugged/Trip", true), "test"),
            0);
  const int scansBefore = model->scansDoneForTesting();
  model->requestScan(trip);
  ASSERT_TRUE(model->waitIdle(20000));
  EXPECT_EQ(model->scansDoneForTesting(), scansBefore + 1);
  BRSourcesSharedModel::t_SourceData data;
  ASSERT_TRUE(model->getData(trip, false, data)) << "an unreachable folder keeps its node";
  EXPECT_EQ(signals_.removals(trip), 0);
}

// Watches are counted: the folder stays watched until the last one is let go; letting go of a
// folder never watched does nothing.
TEST_F(SourcesTest, WatchesAreCounted) {
  const QString root = catalogue("Shoots");
  EXPECT_EQ(model->unwatch(root), 0);
  EXPECT_FALSE(model->isWatched(root));
  ASSERT_EQ(model->watch(root), 0);
  ASSERT_EQ(model->watch(root), 0);
  ASSERT_EQ(model->unwatch(root), 0);
  EXPECT_TRUE(model->isWatched(root)) << "watch twice, unwatch once: still watched";
  ASSERT_EQ(model->unwatch(root), 0);
  EXPECT_FALSE(model->isWatched(root));
}

// A folder made on disk below a watched one becomes a node that names its parent; one removed
// with everything in it is reported removed once.
TEST_F(SourcesTest, FoldersMadeAndRemovedOnDiskFollow) {
  SignalLog signals_(model);
  const QString root = catalogue("Shoots");
  ASSERT_EQ(model->updateModelNode(root), 0);
  ASSERT_EQ(model->watch(root), 0);
  ASSERT_TRUE(QDir(path("Shoots")).mkdir("2026"));
  QString made;
  ASSERT_TRUE(WaitFor([&] {
    made = guidOf("Shoots/2026");
    BRSourcesSharedModel::t_SourceData data;
    return !made.isEmpty() && model->getData(made, false, data) && data.parentGuid == root;
  })) << "the new folder's node";
  const QString y2024 = guidOf("Shoots/2024");
  ASSERT_EQ(model->updateModelNode(y2024), 0);
  ASSERT_TRUE(QDir(path("Shoots/2024")).removeRecursively());
  ASSERT_TRUE(WaitFor([&] { return signals_.removals(y2024) > 0; }))
      << "the removed folder: node " << model->exists(y2024) << " root listed " << [&] {
           QStringList c;
           model->getChildren(root, c);
           return c.contains(y2024);
         }();
  model->waitIdle(20000);
  QCoreApplication::processEvents();
  EXPECT_EQ(signals_.removals(y2024), 1);
  EXPECT_FALSE(model->exists(y2024));
  BRSourcesSharedModel::t_SourceData data;
  ASSERT_TRUE(WaitFor([&] {
    return model->getData(root, false, data) &&
           std::find(data.children.begin(), data.children.end(), y2024) == data.children.end();
  }));
}

// The watcher's word that a folder changed scans it only when its sub-folders changed (photos and
// logs come and go without a scan); a folder asked for again within a second of its last scan is
// scanned once that second has passed, not before.
TEST_F(SourcesTest, AFolderIsScannedWhenItsSubfoldersChangedAndNotTwiceWithinItsInterval) {
  const QString root = catalogue("Shoots");
  ASSERT_EQ(model->updateModelNode(root), 0);
  BRSourcesSharedModel::setScanIntervalForTesting(20);
  model->requestScan(root);
  ASSERT_TRUE(model->waitIdle(20000));
  const QVQtPath folder(path("Shoots"), true);
  const struct {
    const char* what;
    std::function<void()> change;
    int scans;
  } rows[] = {
      {"nothing changed", [] {}, 0},
      {"a photo and a log written",
       [&] {
         QFile photo(path("Shoots/a.jpg"));
         ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
         QFile log(path("Shoots/notes.txt"));
         ASSERT_TRUE(log.open(QIODevice::WriteOnly));
       },
       0},
      {"a sub-folder made", [&] { ASSERT_TRUE(QDir(path("Shoots")).mkdir("2026")); }, 1},
      {"a sub-folder renamed", [&] { ASSERT_TRUE(QDir(path("Shoots")).rename("2026", "2027")); }, 1},
      {"a sub-folder removed", [&] { ASSERT_TRUE(QDir(path("Shoots")).rmdir("2027")); }, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // past the test's interval
    const int before = model->scansDoneForTesting();
    row.change();
    model->folderChanged(folder);
    ASSERT_TRUE(model->waitIdle(20000));
    EXPECT_EQ(model->scansDoneForTesting(), before + row.scans);
  }

  BRSourcesSharedModel::setScanIntervalForTesting(3000);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const int before = model->scansDoneForTesting();
  model->requestScan(root);
  ASSERT_TRUE(model->waitIdle(20000));
  ASSERT_EQ(model->scansDoneForTesting(), before + 1);
  QElapsedTimer again;
  again.start();
  model->requestScan(root);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(model->scansDoneForTesting(), before + 1) << "scanned again within its interval";
  EXPECT_TRUE(model->threadWorkToDo()) << "the second scan waits in the queue";
  ASSERT_TRUE(model->waitIdle(20000));
  EXPECT_EQ(model->scansDoneForTesting(), before + 2);
  EXPECT_GE(again.elapsed(), 2000);
  BRSourcesSharedModel::setScanIntervalForTesting(0);
}

// The shut-down waits for the worker; a second one returns at once; a start after it runs again.
TEST_F(SourcesTest, ShutdownTwice) {
  EXPECT_EQ(model->shutdown(), 0);
  EXPECT_FALSE(model->isRunning());
  EXPECT_EQ(model->shutdown(), 0);
  ASSERT_EQ(BRSourcesSharedModel::initialize(), 0);
  EXPECT_TRUE(model->isRunning());
}

}  // namespace
