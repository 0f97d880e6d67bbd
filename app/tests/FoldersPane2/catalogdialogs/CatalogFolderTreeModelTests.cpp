// The catalogued-folder tree of the copy into the catalogue: the catalogued folders at the top, the
// folders the catalogue knows below them (photos left out), a folder found by its path, the flags.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "BRCatalogFolderTreeModel.h"
#include "BRCatalogFolderTreeNode.h"
#include "BrowseFixtures.h"
#include "QVExploreService.h"

namespace {

class CatalogFolderTree : public browsetest::ServicesTest {};

TEST_F(CatalogFolderTree, RootsAndTheirFolders) {
  ASSERT_TRUE(QDir().mkpath(fRoot + "/trip/day"));
  // Photos beside the folders are no rows of the tree.
  for (const char* name : {"/trip/a.jpg", "/trip/b.jpg"}) {
    QFile photo(fRoot + name);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("p");
  }
  QVExploreKey day;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fRoot + "/trip", true), QVQtPathFilter(),
                                                        QVExploreService::ExploreParams(), nullptr, &day),
            0);
  QVExploreKey photo;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fRoot + "/trip/a.jpg"), &photo), 0);
  ASSERT_TRUE(photo.isValid()) << "the catalogue holds the photos";
  BRCatalogFolderTreeModel model;
  EXPECT_EQ(model.rowCount(), 0) << "empty until the first refresh";
  ASSERT_EQ(model.refreshModel(), 0);
  const QModelIndex root = model.findIndex(QVQtPath(fRoot, true));
  ASSERT_TRUE(root.isValid());
  EXPECT_FALSE(model.parent(root).isValid()) << "a catalogued folder is a top row";
  EXPECT_EQ(model.path(root).path(), fRoot);
  EXPECT_EQ(model.data(root).toString(), "photos");
  const QModelIndex trip = model.findIndex(QVQtPath(fRoot + "/trip", true));
  ASSERT_TRUE(trip.isValid());
  EXPECT_EQ(model.parent(trip), root);
  EXPECT_EQ(model.rowCount(trip), 1) << "the folder day only";
  EXPECT_FALSE(model.findIndex(QVQtPath(fRoot + "/trip/a.jpg", true)).isValid());
  EXPECT_TRUE(model.flags(trip) & Qt::ItemIsSelectable);
  EXPECT_FALSE(model.findIndex(QVQtPath(fRoot + "/nowhere", true)).isValid());
  EXPECT_TRUE(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
  EXPECT_EQ(model.columnCount(), 1);
  EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
  EXPECT_FALSE(model.insertRows(0, 1));
  EXPECT_EQ(model.nodeFromIndex(QModelIndex())->flags(), Qt::NoItemFlags) << "the invisible root has no folder";
  // A second refresh rebuilds the same tree.
  const int rows = model.rowCount();
  ASSERT_EQ(model.refreshModel(), 0);
  EXPECT_EQ(model.rowCount(), rows);
  EXPECT_TRUE(model.findIndex(QVQtPath(fRoot + "/trip", true)).isValid());
}

}  // namespace
