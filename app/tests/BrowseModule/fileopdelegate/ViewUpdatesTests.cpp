// The browse view after file operations: a folder renamed over the view moves the view to the
// same folder under its new path (a folder whose name only begins alike leaves it), a photo
// renamed in the single-photo view shows its new name, and a restore from the trash selects its
// items in the grid only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BRFileOpServiceDelegate.h"
#include "BRGridController.h"
#include "BRViewLocation.h"
#include "BrowseModuleTest.h"
#include "HMFileOpMsg.h"
#include "HMSettings.h"
#include "QVExploreService.h"

namespace {

// The tests change the disk themselves and then report the change, either straight to the
// controller or as a hand-made message to the delegate. No file operation runs, so what is checked
// is the view's reaction alone.
class ViewUpdates : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    setUpModule(fRoot);
    activate();
  }
  BRFileOpServiceDelegate* delegate() const { return fModule->fileOpServiceDelegate(); }
  // Listing goes on after openPath() returns. The grid is ready once the filled generation has
  // caught up with the current one; keys selected earlier might not be in it yet.
  void Open(const QString& folder) {
    ASSERT_EQ(controller()->openPath(QVQtPath(folder, true)), 0);
    ASSERT_TRUE(
        apptest::WaitFor([&] { return controller()->filledGeneration() == controller()->gridGeneration(); }, 30000));
  }
  // Every item gets a group of its own, so a restore of three photos arrives as three groups and
  // the delegate has to go through all of them.
  static HMFileOpMsg Message(int command, const QList<HMFileOpItem>& items) {
    HMFileOpMsg msg;
    msg.command = command;
    for (const HMFileOpItem& item : items) {
      HMFileOpItemGroup group;
      group.items << item;
      msg.groups << group;
    }
    return msg;
  }
  // A restore passes an empty old path and an invalid old key, since only where the item ended up
  // matters there.
  static HMFileOpItem Item(const QString& from, const QString& to, const QVExploreKey& oldKey,
                           const QVExploreKey& newKey) {
    HMFileOpItem item;
    item.sourcePath = from;
    item.finalPath = to;
    item.exploreKey = oldKey;
    item.finalKey = newKey;
    return item;
  }
};

TEST_F(ViewUpdates, AFolderRenamedOverTheViewMovesTheViewToItsNewPath) {
  ASSERT_TRUE(QDir().mkpath(fRoot + "/sub/inner"));
  // Where a view that only began alike would wrongly go: "<root>/xsu" + "b/inner".
  ASSERT_TRUE(QDir().mkpath(fRoot + "/xsub/inner"));
  Open(fRoot + "/sub/inner");
  // The rows depend on their order: the third renames "sub" to "sub2" on disk and the fourth
  // starts from the view this leaves. In the third, the view "<root>/sub/inner" lies below the
  // reported "<root>/sub", so its rest "/inner" is put behind "<root>/sub2". In the first,
  // "<root>/su" begins the view's path too but ends inside a folder name, so it must not match.
  const struct {
    const char* what;
    QString renamedFrom;  // on disk first (empty: nothing renamed)
    QString renamedTo;    // the new path the rename reports (empty: "<root>/renamed")
    QString reported;     // the old path the rename reports
    QString shown;        // the view's path after
  } rows[] = {
      {"a folder whose name only begins alike", "", fRoot + "/xsu", fRoot + "/su", fRoot + "/sub/inner"},
      {"an unrelated folder", "", "", fRoot + "/other", fRoot + "/sub/inner"},
      {"the view's parent", fRoot + "/sub", fRoot + "/sub2", fRoot + "/sub", fRoot + "/sub2/inner"},
      {"the view's own folder", fRoot + "/sub2/inner", fRoot + "/sub2/inner2", fRoot + "/sub2/inner",
       fRoot + "/sub2/inner2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The disk comes first because the controller is only told of the rename and has to find the
    // folder under its new path.
    if (!row.renamedFrom.isEmpty()) ASSERT_TRUE(QDir().rename(row.renamedFrom, row.renamedTo));
    // Read anew for each row, as the row before may have moved the view.
    const QString view = controller()->location()->path();
    const QString to = row.renamedTo.isEmpty() ? fRoot + "/renamed" : row.renamedTo;
    controller()->updateViewAfterFolderRename(view, row.reported, to);
    EXPECT_EQ(controller()->location()->path(), row.shown);
    // Checked for the rows that leave the view alone as well: there the stored location must still
    // be the one opened before.
    QVRef<BRViewLocation> stored(HMSettings::sharedInstance()->browseLastBrowsedPath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->path(), row.shown) << "the location is stored";
  }
}

TEST_F(ViewUpdates, APhotoRenamedInTheSinglePhotoViewShowsItsNewName) {
  Open(fRoot);
  // The old key is taken while the file still has its old name; afterwards the path no longer
  // leads to it.
  const QVExploreKey before = key(fRoot + "/p04.jpg");
  ASSERT_TRUE(QFile::rename(fRoot + "/p04.jpg", fRoot + "/renamed.jpg"));
  QVExploreKey after;
  // The catalogue has to learn of the new name first, or there would be no valid new key to put in
  // the message.
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(fRoot + "/renamed.jpg"), &after), 0);
  ASSERT_TRUE(after.isValid());
  // The first flag stands for the single-photo view. No photo is really opened, so the bar's text
  // is put there by hand on the next line.
  controller()->setViewFlagsForTesting(true, false, false);
  controller()->browseOptionsBar()->appendText(QStringLiteral("p04.jpg"));
  // An invalid new key changes nothing.
  HMFileOpMsg lost = Message(7, {Item(fRoot + "/p04.jpg", fRoot + "/renamed.jpg", before, QVExploreKey())});
  EXPECT_EQ(delegate()->fileOperationComplete(lost), 0);
  EXPECT_EQ(controller()->browseOptionsBar()->appendedText(), QStringLiteral("p04.jpg"));
  // Differs from the message before only in its valid new key, so the key alone decides whether
  // the name is replaced.
  HMFileOpMsg rename = Message(7, {Item(fRoot + "/p04.jpg", fRoot + "/renamed.jpg", before, after)});
  EXPECT_EQ(delegate()->fileOperationComplete(rename), 0);
  EXPECT_EQ(controller()->browseOptionsBar()->appendedText(), QStringLiteral("renamed.jpg"));
  controller()->setViewFlagsForTesting(false, false, false);
}

TEST_F(ViewUpdates, ARestoreSelectsItsItemsInTheGridOnly) {
  Open(fRoot);
  const QVExploreKey first = key(fRoot + "/p01.jpg"), a = key(fRoot + "/p02.jpg"), b = key(fRoot + "/p03.jpg");
  // A key with no photo behind it. It sits between the two real ones, so the delegate has to skip
  // it and still reach the third item.
  const QVExploreKey gone(1, 987654321);
  HMFileOpMsg restore = Message(4, {Item("", fRoot + "/p02.jpg", {}, a), Item("", "/nowhere.jpg", {}, gone),
                                    Item("", fRoot + "/p03.jpg", {}, b)});
  // Both rows send the same message. In the single-photo view the selection stays on p01; in the
  // grid it becomes p02 and p03, with p02, the first item restored, most selected.
  const struct {
    const char* what;
    bool detail;
    QList<QVExploreKey> selected;
    QVExploreKey most;
  } rows[] = {{"the single-photo view", true, {first}, first}, {"the grid", false, {a, b}, a}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Set again for each row, so neither can pass on what the other left selected.
    controller()->setSelection({first}, true);
    controller()->setViewFlagsForTesting(row.detail, false, false);
    EXPECT_EQ(delegate()->fileOperationComplete(restore), 0);
    QList<QVExploreKey> selected = controller()->getSelectedKeys(false);
    // Both lists are sorted because the order of the selected keys is not part of the check; which
    // one is most selected is compared separately.
    std::sort(selected.begin(), selected.end());
    QList<QVExploreKey> expected = row.selected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected) << "a key that leads nowhere is left out";
    EXPECT_EQ(controller()->mostSelectedKey(), row.most);
  }
  controller()->setViewFlagsForTesting(false, false, false);
}

}  // namespace
