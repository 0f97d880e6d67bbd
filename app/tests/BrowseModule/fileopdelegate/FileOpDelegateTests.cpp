// The browse file-operation delegate: trashing the folder on screen opens its parent first,
// copying or moving the folder on screen runs neither the grid's step nor the grid view while
// other copies do, renames re-sort the grid unless they came from the sources pane, and the key
// map filled from the catalogue's thread while operations begin; folders that go stop the grid's
// preview work first; duplicated and renamed folders keep the photo that stands for them; a
// restore selects what it brought back, a new folder shows in the folders pane; a drop that
// starts an operation is one step on the browse history; new folders and renames made through the
// file-operation service reach the delegate as any other operation.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <atomic>
#include <memory>
#include <thread>

#include "BRController.h"
#include "BRFileOpServiceDelegate.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"
#include "ZarvoFileOpMsg.h"

namespace {

class FileOpDelegate : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/photos/sub";
    setUpModule(fShown);
    activate();
    ASSERT_EQ(controller()->location()->path(), fShown);
  }
  BRFileOpServiceDelegate* delegate() const { return fModule->fileOpServiceDelegate(); }
  HMFileOpMsg message(int command, const QString& path, const QVExploreKey& k, bool folder, int collision = 0) const {
    HMFileOpMsg msg;
    msg.command = command;
    HMFileOpItemGroup group;
    HMFileOpItem item;
    item.sourcePath = path;
    item.finalPath = path;
    item.exploreKey = k;
    item.finalKey = k;
    item.folder = folder;
    group.items.append(item);
    group.collision = collision;
    msg.groups.append(group);
    return msg;
  }

  QString fShown;
};

TEST_F(FileOpDelegate, TrashingTheFolderOnScreenOpensItsParent) {
  EXPECT_EQ(delegate()->order(), 2);
  HMFileOpMsg trash = message(3, fShown, controller()->currentViewKey(), true);
  ASSERT_EQ(delegate()->fileOperationBegin(trash), 0);
  EXPECT_EQ(delegate()->fileOperationComplete(trash), 0);
  EXPECT_EQ(controller()->location()->key(), fRootKey) << "the parent is shown";
}

TEST_F(FileOpDelegate, CopiesAndMovesOfTheFolderOnScreenLeaveTheView) {
  const QVExploreKey shown = controller()->currentViewKey();
  const QVExploreKey photo = key(fRoot + "/p01.jpg", false);
  struct Row {
    int command;
    bool shownFolder;
    int steps;
  };
  const Row rows[] = {{2, true, 0}, {1, true, 0}, {1, false, 1}, {2, false, 1}};
  for (const Row& row : rows) {
    const int before = delegate()->gridSteps;
    HMFileOpMsg msg = row.shownFolder ? message(row.command, fShown, shown, true)
                                      : message(row.command, fRoot + "/p01.jpg", photo, false, 1);
    EXPECT_EQ(delegate()->fileOperationComplete(msg), 0);
    EXPECT_EQ(delegate()->gridSteps - before, row.steps) << row.command << row.shownFolder;
  }
  // Inactive: nothing at all.
  delegate()->deactivate();
  const int before = delegate()->gridSteps;
  HMFileOpMsg copy = message(1, fRoot + "/p01.jpg", photo, false);
  EXPECT_EQ(delegate()->fileOperationComplete(copy), 0);
  EXPECT_EQ(delegate()->gridSteps, before);
  delegate()->activate();
}

TEST_F(FileOpDelegate, ARenameFromTheSourcesPaneLeavesTheOrder) {
  const QVExploreKey photo = key(fRoot + "/p01.jpg", false);
  const struct {
    int context;
    int resorts;
  } rows[] = {{1, 0}, {0, 1}, {2, 1}};
  for (const auto& row : rows) {
    const int before = delegate()->resorts;
    HMFileOpMsg rename = message(7, fRoot + "/p01.jpg", photo, false);
    rename.context = row.context;
    EXPECT_EQ(delegate()->fileOperationComplete(rename), 0);
    EXPECT_EQ(delegate()->resorts - before, row.resorts) << row.context;
  }
  // A duplicate while a folder is shown adds nothing to an album.
  HMFileOpMsg duplicate = message(8, fRoot + "/p01.jpg", photo, false);
  EXPECT_EQ(delegate()->fileOperationEnd(duplicate), 0);
  EXPECT_EQ(delegate()->albumAdds, 0);
}

// The key map: filled from another thread, emptied at each beginning, read in between.
TEST_F(FileOpDelegate, TheKeyMapFollowsTheCataloguesThread) {
  std::atomic<bool> stop{false};
  std::thread bus([&] {
    int64_t n = 1;
    while (!stop.load()) {
      delegate()->keyChanges({{QVExploreKey(QVExploreKey::kOriginCatalogue, n),
                               QVExploreKey(QVExploreKey::kOriginCatalogue, n + 100000)}});
      ++n;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (int i = 0; i < 50; ++i) {
    HMFileOpMsg msg;
    msg.command = 6;
    delegate()->fileOperationBegin(msg);
    delegate()->mappedKey(QVExploreKey(QVExploreKey::kOriginCatalogue, i));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  stop = true;
  bus.join();
  delegate()->keyChanges(
      {{QVExploreKey(QVExploreKey::kOriginCatalogue, 7), QVExploreKey(QVExploreKey::kOriginCatalogue, 8)}});
  EXPECT_EQ(delegate()->mappedKey(QVExploreKey(QVExploreKey::kOriginCatalogue, 7)),
            QVExploreKey(QVExploreKey::kOriginCatalogue, 8));
  HMFileOpMsg msg;
  delegate()->fileOperationBegin(msg);
  EXPECT_FALSE(delegate()->mappedKey(QVExploreKey(QVExploreKey::kOriginCatalogue, 7)).isValid())
      << "emptied at the beginning";
}

TEST_F(FileOpDelegate, FoldersThatGoStopTheGridsPreviewWorkFirst) {
  const QVExploreKey folder = controller()->currentViewKey();
  const QVExploreKey photo = key(fRoot + "/p01.jpg", false);
  const struct {
    int command;
    bool folder;
    int cancels;
  } rows[] = {{2, true, 1}, {3, true, 1}, {5, true, 1}, {7, true, 1}, {1, true, 0}, {6, true, 0}, {2, false, 0}};
  for (const auto& row : rows) {
    const int before = delegate()->previewCancels;
    HMFileOpMsg msg = row.folder ? message(row.command, fShown, folder, true)
                                 : message(row.command, fRoot + "/p01.jpg", photo, false);
    EXPECT_EQ(delegate()->fileOperationBegin(msg), 0);
    EXPECT_EQ(delegate()->previewCancels - before, row.cancels) << row.command << row.folder;
  }
}

// The copy of the photo that stood for a duplicated folder stands for the copy; a renamed folder
// keeps its photo under its new key.
TEST_F(FileOpDelegate, DuplicatedAndRenamedFoldersKeepTheirPhoto) {
  BRModelAdaptor* model = controller()->browseModel();
  const QVExploreKey source = key(fRoot + "/sub", true);
  const QVExploreKey photo = key(fRoot + "/p01.jpg", false);
  const QVExploreKey copy(QVExploreKey::kOriginCatalogue, 900001), photoCopy(QVExploreKey::kOriginCatalogue, 900002);
  model->setContainerPreviewKey(source, photo);
  HMFileOpMsg duplicate = message(8, fRoot + "/sub", source, true);
  duplicate.groups.first().items.first().finalKey = copy;
  HMFileOpItem child;
  child.role = 2;
  child.sourcePath = fRoot + "/p01.jpg";
  child.exploreKey = photo;
  child.finalKey = photoCopy;
  duplicate.groups.first().items.append(child);
  EXPECT_EQ(delegate()->fileOperationEnd(duplicate), 0);
  EXPECT_EQ(model->containerPreviewKey(copy), photoCopy);
  EXPECT_TRUE(model->getAdditionalVisibleKeys(copy).contains(photoCopy)) << "its picture is made at once";
  // Renamed: the folder's new key gets the photo, which the catalogue gave a new key meanwhile.
  const QVExploreKey renamed(QVExploreKey::kOriginCatalogue, 900003),
      movedPhoto(QVExploreKey::kOriginCatalogue, 900004);
  HMFileOpMsg rename = message(7, fRoot + "/sub", source, true);
  rename.groups.first().items.first().finalPath = fRoot + "/renamed";
  rename.groups.first().items.first().finalKey = renamed;
  ASSERT_EQ(delegate()->fileOperationBegin(rename), 0);
  delegate()->keyChanges({{photo, movedPhoto}});
  EXPECT_EQ(delegate()->fileOperationComplete(rename), 0);
  EXPECT_EQ(model->containerPreviewKey(renamed), movedPhoto);
}

TEST_F(FileOpDelegate, ARestoreSelectsWhatCameBackAndANewFolderShowsInThePane) {
  const QVExploreKey photo = key(fShown + "/s1.jpg", false);
  ASSERT_GE(grid()->indexOfKey(photo), 0);
  grid()->selectKeys({}, QVExploreKey());
  HMFileOpMsg restore = message(4, fShown + "/s1.jpg", photo, false);
  EXPECT_EQ(delegate()->fileOperationComplete(restore), 0);
  EXPECT_EQ(grid()->mostSelectedKey(), photo);
  const int revealed = delegate()->revealedFolders;
  HMFileOpMsg created = message(6, fShown, controller()->currentViewKey(), true);
  EXPECT_EQ(delegate()->fileOperationComplete(created), 0);
  EXPECT_EQ(delegate()->revealedFolders - revealed, controller()->foldersPane() ? 1 : 0);
}

// A drop that hands a copy to the file-operation service is one step on the browse history; one
// of sidecars only starts nothing and adds none.
TEST_F(FileOpDelegate, ADropThatStartsAnOperationIsOneBrowseStep) {
  const QString source = qEnvironmentVariable("ZELK_HOME") + "/dropped";
  ASSERT_TRUE(QDir().mkpath(source));
  ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "16x12", "xc:red", source + "/d.jpg"}));
  QFile sidecar(source + "/d.xmp");
  ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
  sidecar.close();
  const struct {
    const char* file;
    int steps;
  } rows[] = {{"/d.xmp", 0}, {"/d.jpg", 1}};
  for (const auto& row : rows) {
    fModule->clearUndoStack();
    ZarvoFileOpMsg drop;
    drop.sources = {source + row.file};
    drop.target = controller()->currentViewKey();
    delegate()->onBrowserDropSignal(drop);
    EXPECT_EQ(fModule->undoStack()->count(), row.steps) << row.file;
  }
}

// A move through the file-operation service reaches the browse delegate: the photo after the
// moved one is selected once the grid lists the folder without it.
TEST_F(FileOpDelegate, AMoveThroughTheServiceSelectsThePhotoAfterIt) {
  ASSERT_GE(HMFileOpService::sharedInstance()->delegates().indexOf(static_cast<HMFileOpServiceDelegate*>(delegate())),
            0)
      << "registered";
  const QVExploreKey first = key(fShown + "/s1.jpg", false), second = key(fShown + "/s2.jpg", false);
  grid()->selectKeys({first}, first);
  const int steps = delegate()->gridSteps;
  QString reason;
  ASSERT_EQ(HMFileOpService::sharedInstance()->moveSelection({fShown + "/s1.jpg"}, fRoot + "/empty", &reason), 0)
      << reason.toStdString();
  EXPECT_EQ(delegate()->gridSteps, steps + 1);
  EXPECT_TRUE(
      browsetest::WaitFor([&] { return grid()->indexOfKey(first) < 0 && grid()->mostSelectedKey() == second; }, 20000))
      << grid()->count();
  EXPECT_TRUE(QFile::exists(fRoot + "/empty/s1.jpg"));
}

// New folders and renames through the file-operation service reach the delegate: a renamed folder
// stops the grid's preview work, keeps the photo that stands for it under its new key and re-sorts
// the grid unless the sources pane renamed it; a new folder shows in the folders pane; a name
// refused before the work starts tells the delegate nothing.
TEST_F(FileOpDelegate, NewFoldersAndRenamesThroughTheServiceReachTheDelegate) {
  HMFileOpService* service = HMFileOpService::sharedInstance();
  BRModelAdaptor* model = controller()->browseModel();
  const QVExploreKey photo = key(fRoot + "/p01.jpg", false);
  const struct {
    const char* from;
    const char* to;
    int context;
    int resorts;
  } rows[] = {{"/pane", "/pane renamed", 1, 0}, {"/menu", "/menu renamed", 0, 1}};
  for (const auto& row : rows) {
    const QString from = fRoot + row.from, to = fRoot + row.to;
    ASSERT_TRUE(QDir().mkpath(from));
    model->setContainerPreviewKey(key(from, true), photo);
    const int resorts = delegate()->resorts, cancels = delegate()->previewCancels;
    QString made, reason;
    ASSERT_EQ(service->rename(from, QFileInfo(to).fileName(), &made, &reason, row.context), 0) << reason.toStdString();
    EXPECT_EQ(made, to);
    EXPECT_TRUE(QFileInfo(to).isDir());
    EXPECT_EQ(delegate()->resorts - resorts, row.resorts) << row.from;
    EXPECT_EQ(delegate()->previewCancels - cancels, 1) << row.from;
    EXPECT_EQ(model->containerPreviewKey(key(to, true)), photo) << row.from;
  }
  // Refused before the work: the delegate hears nothing.
  const int resorts = delegate()->resorts, cancels = delegate()->previewCancels;
  QString made, reason;
  EXPECT_EQ(service->rename(fRoot + "/menu renamed", "a/b", &made, &reason), 1006);
  EXPECT_EQ(service->rename(fRoot + "/menu renamed", "pane renamed", &made, &reason), 1026);
  EXPECT_EQ(delegate()->previewCancels, cancels);
  EXPECT_EQ(delegate()->resorts, resorts);
  EXPECT_TRUE(QFileInfo(fRoot + "/menu renamed").isDir());

  const int revealed = delegate()->revealedFolders;
  ASSERT_EQ(service->createDir(fShown, QString(), &made, &reason, 1), 0) << reason.toStdString();
  EXPECT_TRUE(QFileInfo(made).isDir());
  EXPECT_EQ(delegate()->revealedFolders - revealed, controller()->foldersPane() ? 1 : 0);
  EXPECT_EQ(service->createDir(fShown, "x/y", &made, &reason), 1006);
  EXPECT_EQ(service->createDir(fRoot + "/gone", QString(), &made, &reason), 1016);
  EXPECT_EQ(delegate()->revealedFolders - revealed, controller()->foldersPane() ? 1 : 0);
}

}  // namespace
