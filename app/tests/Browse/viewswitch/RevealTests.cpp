// "Reveal in Folders" of the grid's context menu over the real catalogue, grid and sources panes:
// the item under the click point found in the grid, its folder's row opened in the local-drives
// pane, and the grid's selection after it.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QSet>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRSourcesPane.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewModel.h"
#include "EventWaits.h"
#include "QVExploreService.h"
#include "StripBrowse.h"

namespace {

using viewswitchtest::StripBrowse;
using Reveal = viewswitchtest::StripTest;

// Whether the pane opened its rows towards guid: the nearest folder above it that has a row
// (rows below are read only once it is open) is expanded, or guid's own row shows.
bool OpenedTowards(BRSourcesPaneCtrlr* pane, const QString& guid) {
  QStringList chain;
  if (!BRSourcesSharedModel::singleton()->getCompleteParentage(guid, chain)) return false;
  BRSourcesTreeViewModel* model = pane->viewModel();
  const QModelIndex own = model->indexForGuid(guid);
  if (own.isValid() && pane->pane()->isIndexPathVisible(own)) return true;
  QModelIndex deepest;
  for (const QString& up : chain)
    if (up != guid && model->indexForGuid(up).isValid()) deepest = model->indexForGuid(up);
  return deepest.isValid() && pane->treeView()->isExpanded(deepest);
}

// Over a photo, a folder and empty space: the row opened in the pane, the folder the grid shows
// and the selection after it (the photo under the point selected again only when it was the
// most selected one).
TEST_F(Reveal, TheItemUnderThePointIsRevealedInTheFoldersPane) {
  StripBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 5);
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey sub;
  ASSERT_EQ(catalogue->keyFromPath(QVQtPath(fRoot + "/sub", true), &sub), 0);
  ASSERT_GE(grid->indexOfKey(sub), 0);
  QString rootGuid, subGuid;
  ASSERT_EQ(catalogue->guidForKey(fRootKey, &rootGuid), 0);
  ASSERT_EQ(catalogue->guidForKey(sub, &subGuid), 0);
  BRSourcesPaneCtrlr* pane = controller.foldersPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(apptest::WaitFor([&] { return pane->viewModel()->rowCount() > 0; }, 20000)) << "the drives' rows";

  const auto centre = [&](const QVExploreKey& key) { return grid->cellRect(grid->indexOfKey(key)).center(); };
  const QRect last = grid->cellRect(grid->count() - 1);
  struct Row {
    const char* what;
    std::function<QPoint()> point;
    QString revealed;  // empty: the pane is not asked
    QList<QVExploreKey> selectedAfter;
  } rows[] = {
      {"the most selected photo", [&] { return centre(photos[2]); }, rootGuid, {photos[2]}},
      {"another selected photo", [&] { return centre(photos[3]); }, rootGuid, {photos[2], photos[3]}},
      {"a photo not selected", [&] { return centre(photos[0]); }, rootGuid, {photos[2], photos[3]}},
      {"a folder", [&] { return centre(sub); }, subGuid, {photos[2], photos[3]}},
      {"no item", [&] { return last.center() + QPoint(0, last.height() * 2); }, QString(), {photos[2], photos[3]}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    pane->treeView()->collapseAll();
    ASSERT_EQ(grid->selectKeys({photos[2], photos[3]}, photos[2]), 2);
    const QPoint point = row.point();
    EXPECT_EQ(grid->getItemAtPosition(point).isValid(), !row.revealed.isEmpty());
    controller.revealItemAtMouse(point);
    if (row.revealed.isEmpty()) {
      EXPECT_FALSE(OpenedTowards(pane, rootGuid)) << "nothing opened over empty space";
    } else {
      EXPECT_TRUE(OpenedTowards(pane, row.revealed));
    }
    EXPECT_EQ(QDir::cleanPath(controller.currentViewPath()), QDir::cleanPath(fRoot)) << "the photos' folder is the one shown";
    const QList<QVExploreKey> selected = grid->selectionKeys();
    EXPECT_EQ(selected.size(), row.selectedAfter.size());
    EXPECT_EQ(QSet<QVExploreKey>(selected.begin(), selected.end()),
              QSet<QVExploreKey>(row.selectedAfter.begin(), row.selectedAfter.end()));
    EXPECT_EQ(grid->mostSelectedKey(), photos[2]);
  }
}

}  // namespace
