// The browse file-operation delegate: trashing the folder on screen opens its parent first,
// copying or moving the folder on screen runs neither the grid's step nor the grid view while
// other copies do, renames re-sort the grid unless they came from the sources pane, and the key
// map filled from the catalogue's thread while operations begin.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>

#include <atomic>
#include <memory>
#include <thread>

#include "BRController.h"
#include "BRFileOpServiceDelegate.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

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
      delegate()->keyChanges({{QVExploreKey(QVExploreKey::kOriginCatalogue, n), QVExploreKey(QVExploreKey::kOriginCatalogue, n + 100000)}});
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
  delegate()->keyChanges({{QVExploreKey(QVExploreKey::kOriginCatalogue, 7), QVExploreKey(QVExploreKey::kOriginCatalogue, 8)}});
  EXPECT_EQ(delegate()->mappedKey(QVExploreKey(QVExploreKey::kOriginCatalogue, 7)), QVExploreKey(QVExploreKey::kOriginCatalogue, 8));
  HMFileOpMsg msg;
  delegate()->fileOperationBegin(msg);
  EXPECT_FALSE(delegate()->mappedKey(QVExploreKey(QVExploreKey::kOriginCatalogue, 7)).isValid()) << "emptied at the beginning";
}

}  // namespace
