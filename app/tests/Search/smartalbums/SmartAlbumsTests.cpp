// The smart albums pane over a real catalogue: the saved searches alone (never a date album) in
// name order, whatever order they were made in; deleting one and undoing it (the same GUID and
// search), renaming and colouring with undo, an edited search stored, and the pane's rows
// following the catalogue's messages (added, removed, renamed elsewhere).
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "AlbumsTestSupport.h"
#include "BRAlbumsPaneModel.h"
#include "BRAlbumsPaneTreeView.h"
#include "BRAlbumsPaneTypes.h"
#include "BRSmartAlbumsPane.h"
#include "BRSmartAlbumsPaneModel.h"
#include "BRUndoCmdAlbumLabel.h"
#include "BRUndoCmdDeleteAlbum.h"
#include "BRUndoCmdRenameAlbum.h"
#include "HMStyledItemDelegate.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"

namespace {

class SmartAlbums : public apptest::AlbumsSuite {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AlbumsSuite::SetUp());
    QVRef<QVExploreSearchNode> all(new QVExploreSearchNode());
    all->leftParams().setTypes({kExploreItemPhoto}, kSearchOpIs);
    QVExploreResultView* view = nullptr;
    ASSERT_EQ(service->searchAdvancedSync(all.get(), nullptr, &view), 0);
    for (const QVExploreKey& key : view->keys()) service->remove(key, "test");
    view->Release();
    QList<QVExploreKey> smart;
    ASSERT_EQ(service->getAllSmartAlbums(&smart), 0);
    for (const QVExploreKey& key : smart) service->remove(key, "test");
    for (int rating = 1; rating <= 3; ++rating) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(sDir->path() + "/p/r" + QString::number(rating) + ".jpg"));
      photo->setRating(rating);
      ASSERT_EQ(service->update(photo, 0, "test"), 0);
      photo->Release();
    }
  }
  // A smart album of the photos rated at least minRating (type 2: a date album).
  QVExploreKey Smart(const QString& name, int minRating, int type = QVExploreSmartAlbum2::kSavedSearch) {
    QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
    node->leftParams().setRating({QString::number(minRating)}, kSearchOpGreaterThanOrEqual);
    node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
    auto* smart = new QVExploreSmartAlbum2();
    smart->setName(name);
    smart->setAlbumType(type);
    smart->setSearchNode(node.get());
    EXPECT_EQ(service->update(smart, 0, "test"), 0);
    const QVExploreKey key = smart->key();
    smart->Release();
    return key;
  }
  static QStringList Rows(const BRAlbumsPaneModel& model) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) rows << model.index(r, 0).data().toString();
    return rows;
  }
  int Listed(const QVExploreKey& key) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->listSmartAlbum(key, nullptr, &view), 0);
    const int n = view ? view->count() : -1;
    if (view) view->Release();
    return n;
  }
  QVRef<QVExploreSmartAlbum2> Read(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readSmartAlbumCopy(key, &item), 0);
    return QVRef<QVExploreSmartAlbum2>(dynamic_cast<QVExploreSmartAlbum2*>(item));
  }
};

// Saved searches alone, in name order; a date album added later makes no row, a saved search a
// row in its place.
TEST_F(SmartAlbums, TheModelListsTheSavedSearchesInNameOrder) {
  Smart("Zebra", 1);
  Smart("apples", 2);
  Smart("Dates of 2021", 1, QVExploreSmartAlbum2::kDateAlbum);
  Smart("Mango 10", 3);
  Smart("Mango 9", 3);
  BRSmartAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  EXPECT_EQ(Rows(model), (QStringList{"apples", "Mango 9", "Mango 10", "Zebra"}));
  EXPECT_EQ(model.addAlbum(Smart("More dates", 1, QVExploreSmartAlbum2::kDateAlbum)), 0);
  EXPECT_EQ(model.addAlbum(Smart("Kiwi", 1)), 0);
  EXPECT_EQ(Rows(model), (QStringList{"apples", "Kiwi", "Mango 9", "Mango 10", "Zebra"}));
  // A smart album's row takes no drop and is no album of members.
  const QModelIndex kiwi = model.index(1, 0);
  EXPECT_FALSE(model.flags(kiwi) & Qt::ItemIsDropEnabled);
  EXPECT_FALSE(kiwi.data(BRAlbumsPaneTypes::kMemberCountRole).isValid());
  // The factory makes no node of an album or of a date album.
  BRAlbumsPaneModel albums;
  ASSERT_EQ(albums.rebuildAlbums(), 0);
  QVRef<QVExploreSmartAlbum2> date(Read(Smart("Dates again", 1, QVExploreSmartAlbum2::kDateAlbum)));
  bool hooked = false;
  EXPECT_EQ(model.createAlbumsPaneModelNode(&model, albums.root(), date.get(), [&](auto* n) { hooked = !n; }),
            nullptr);
  EXPECT_TRUE(hooked);
}

// Deleted and undone: the same key, GUID, name and search; its photos found again.
TEST_F(SmartAlbums, ADeletedSmartAlbumComesBackWhole) {
  const QVExploreKey key = Smart("Good ones", 2);
  ASSERT_EQ(Listed(key), 2);
  const QString guid = Read(key)->guid();
  const QString query = Read(key)->query();
  BRUndoCmdDeleteAlbum remove(nullptr, key);
  ASSERT_TRUE(remove.preflight());
  EXPECT_EQ(remove.text(), "Delete Smart Album");
  remove.redo();
  ASSERT_EQ(remove.result(), 0);
  QVExploreBaseItem* gone = nullptr;
  EXPECT_EQ(service->readSmartAlbumCopy(key, &gone), 0);
  EXPECT_EQ(gone, nullptr);
  BRSmartAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  EXPECT_TRUE(Rows(model).isEmpty());
  remove.undo();
  ASSERT_EQ(remove.result(), 0);
  QVRef<QVExploreSmartAlbum2> back(Read(key));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->guid(), guid);
  EXPECT_EQ(back->name(), "Good ones");
  EXPECT_EQ(back->query(), query);
  EXPECT_EQ(Listed(key), 2);
  ASSERT_EQ(model.rebuildAlbums(), 0);
  EXPECT_EQ(Rows(model), QStringList{"Good ones"});
}

// Renamed and coloured as undo steps; undone, the name and the label are as before.
TEST_F(SmartAlbums, RenameAndColourAreUndone) {
  const QVExploreKey key = Smart("Best", 3);
  BRUndoCmdRenameAlbum rename(nullptr, key);
  rename.setNewName("Finest");
  rename.redo();
  ASSERT_EQ(rename.result(), 0);
  EXPECT_EQ(Read(key)->name(), "Finest");
  BRUndoCmdAlbumLabel label(key, 2);
  label.redo();
  ASSERT_EQ(label.result(), 0);
  EXPECT_EQ(Read(key)->label(), 2);
  BRSmartAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  EXPECT_EQ(model.index(0, 0).data(HMStyledItemDelegate::kColorLabelRole).toString(), "Yellow");
  label.undo();
  EXPECT_EQ(Read(key)->label(), 0);
  rename.undo();
  EXPECT_EQ(Read(key)->name(), "Best");
  EXPECT_EQ(Read(key)->albumType(), QVExploreSmartAlbum2::kSavedSearch);
}

// An edited search is stored as the album's (kind 4), and the album finds what it finds.
TEST_F(SmartAlbums, AnEditedSearchIsTheAlbumsNow) {
  const QVExploreKey key = Smart("Rated", 3);
  ASSERT_EQ(Listed(key), 1);
  QVRef<QVExploreSmartAlbum2> album(Read(key));
  QVRef<QVExploreSearchNode> edited(new QVExploreSearchNode());
  edited->leftParams().setRating({QStringLiteral("1")}, kSearchOpGreaterThanOrEqual);
  ASSERT_EQ(BRSmartAlbumsPane::storeSearch(album.get(), edited.get()), 0);
  EXPECT_EQ(Listed(key), 3);
  EXPECT_EQ(Read(key)->searchNode()->kind(), QVExploreSearchNode::kKindDialogSmartAlbum);
  EXPECT_EQ(Read(key)->name(), "Rated");
}

// The pane's rows follow the catalogue: added, renamed elsewhere (a change message), removed; a
// date album never shows; the row menu has its four entries.
TEST_F(SmartAlbums, ThePaneFollowsTheCatalogue) {
  Smart("Beta", 1);
  BRSmartAlbumsPane pane;
  pane.resize(260, 300);
  pane.show();
  pane.activatePane();
  ASSERT_EQ(Rows(*pane.model()), QStringList{"Beta"});
  const QVExploreKey alpha = Smart("Alpha", 2);
  Smart("A date album", 1, QVExploreSmartAlbum2::kDateAlbum);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(*pane.model()) == QStringList({"Alpha", "Beta"}); }, 20000))
      << Rows(*pane.model()).join(',').toStdString();
  pane.selectKey(alpha, false);
  BRUndoCmdRenameAlbum rename(nullptr, alpha);
  rename.setNewName("Gamma");
  rename.redo();
  ASSERT_EQ(rename.result(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(*pane.model()) == QStringList({"Beta", "Gamma"}); }, 20000))
      << Rows(*pane.model()).join(',').toStdString();
  // A colour given elsewhere shows too.
  QVRef<QVExploreSmartAlbum2> album(Read(alpha));
  album->setLabel(1);
  ASSERT_EQ(service->update(album.get(), 0, "elsewhere"), 0);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return pane.model()->index(1, 0).data(HMStyledItemDelegate::kColorLabelRole).toString() == "Red"; },
      20000));
  const QRect row = pane.tree()->visualRect(pane.model()->index(1, 0));
  std::unique_ptr<QMenu> menu(pane.makeRowMenu(row.center()));
  ASSERT_TRUE(menu);
  QStringList entries;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) entries << action->text() + (action->isEnabled() ? "" : " (off)");
  EXPECT_EQ(entries, (QStringList{"Color", "Edit...", "Delete", "Rename"}));
  EXPECT_EQ(pane.makeRowMenu(QPoint(5, row.bottom() + 200)), nullptr) << "no menu below the rows";
  ASSERT_EQ(service->remove(alpha, "elsewhere"), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(*pane.model()) == QStringList({"Beta"}); }, 20000));
}

}  // namespace
