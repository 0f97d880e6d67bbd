// The albums pane over a real catalogue: the drag rules of its tree (a table of cases), the name
// rules of the album name dialog, renaming in place, the row menu's entries, the expanded rows
// kept from one pane to the next, the rows following the catalogue's messages, the albums menu
// model nested and sorted as "Add to Album" lists it, and the drag-and-drop list.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "AlbumsTestSupport.h"
#include "BRAlbumMenuModel.h"
#include "BRAlbumNameDialog.h"
#include "BRAlbumsPane.h"
#include "BRAlbumsPaneModel.h"
#include "BRAlbumsPaneModelNode.h"
#include "BRAlbumsPaneTreeView.h"
#include "BRAlbumsPaneTypes.h"
#include "BRDragDropListItem.h"
#include "BRDragDropListWidget.h"
#include "BRUndoCmdPublishAlbum.h"
#include "HMStyledItemDelegate.h"
#include "QVDevivIzuvara.h"
#include "QVExploreAlbum.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVQtNetwork.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoMessageBox.h"

namespace {

class AlbumsPane : public apptest::AlbumsSuite {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(AlbumsSuite::SetUp());
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes << box.title;
      return QStringLiteral("OK");
    });
  }
  void TearDown() override { ZarvoMessageBox::setResponder({}); }
  QVExploreKey Album(const QString& name, const QVExploreKey& parent = {}) { return MakeAlbum(name, parent); }
  QVExploreBaseItem* Item(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readCopy(key, 0, &item), 0);
    return item;
  }
  QString NameOf(const QVExploreKey& key) {
    QVRef<QVExploreBaseItem> item(Item(key));
    return item ? item->name() : QString();
  }
  // Waits until the pane's model shows rows rows (the messages come queued).
  static bool WaitRows(BRAlbumsPane& pane, int rows) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (pane.getRowCount() == rows) return true;
    }
    return false;
  }
  // The row menu's entries of the album's row, "(off)" after a disabled one (a separator: "").
  static QStringList Entries(BRAlbumsPane& pane, const QVExploreKey& key) {
    QStringList shown;
    std::unique_ptr<QMenu> menu(pane.makeRowMenu(pane.tree()->visualRect(pane.model()->index(key)).center()));
    if (!menu) return shown;
    for (QAction* action : menu->actions()) shown << action->text() + (action->isEnabled() ? "" : " (off)");
    return shown;
  }
  // A shown and filled pane over the albums Top and Sub inside it.
  void ShowTopAndSub(BRAlbumsPane& pane, QVExploreKey& top, QVExploreKey& sub) {
    top = Album("Top");
    sub = Album("Sub", top);
    pane.resize(300, 400);
    pane.show();
    pane.activatePane();
    pane.tree()->expandAll();
    ASSERT_TRUE(WaitRows(pane, 2));
  }
  QStringList boxes;
};

TEST_F(AlbumsPane, TheTreesDragRules) {
  const QVExploreKey outer = Album("Outer");
  const QVExploreKey inner = Album("Inner", outer);
  const QVExploreKey other = Album("Other");
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(sDir->path() + "/drag/p.jpg"));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  const QVExploreKey photoKey = photo->key();
  photo->Release();
  auto* smart = new QVExploreSmartAlbum2();
  smart->setName("Smart");
  ASSERT_EQ(service->update(smart, 0, "test"), 0);
  const QVExploreKey smartKey = smart->key();
  smart->Release();
  using V = BRAlbumsPaneTreeView;
  struct Case {
    const char* what;
    QVExploreKey onto;  // invalid: the empty space
    QList<QVExploreKey> keys;
    V::DropPosition position;
    bool accepted;
  };
  const Case cases[] = {
      {"photos onto an album", other, {photoKey}, V::kOnRow, true},
      {"files onto an album", other, {}, V::kOnRow, true},
      {"photos onto a smart album", smartKey, {photoKey}, V::kOnRow, false},
      {"an album onto itself", outer, {outer}, V::kOnRow, false},
      {"an album into its own sub-album", inner, {outer}, V::kOnRow, false},
      {"an album into another", other, {inner}, V::kOnRow, true},
      {"above a row", other, {inner}, V::kAboveRow, true},
      {"below a row", other, {inner}, V::kBelowRow, false},
      {"the empty space", QVExploreKey(), {photoKey}, V::kOnRow, false},
  };
  for (const Case& c : cases) {
    QVRef<QVExploreBaseItem> item(c.onto.isValid() ? Item(c.onto) : nullptr);
    EXPECT_EQ(V::dragAccepted(item.get(), c.keys, c.position), c.accepted) << c.what;
  }
  // A published album and another album are never mixed.
  QVRef<QVExploreBaseItem> published(Item(other));
  published->setSyncState(4);
  EXPECT_FALSE(V::acceptActionForKeys(published.get(), {inner}));
  EXPECT_TRUE(V::acceptActionForKeys(published.get(), {photoKey}));
}

TEST_F(AlbumsPane, TheNameDialogsRules) {
  Album("Holiday");
  BRAlbumNameDialog dialog;
  struct Case {
    const char* what;
    QString name;
    bool saved;
  };
  const Case cases[] = {{"a new name", "Summer", true},
                        {"empty", "", false},
                        {"only blanks", "   ", false},
                        {"taken", "Holiday", false},
                        {"taken in another case", "holiday", true},
                        {"1,024 bytes", QString(1024, QLatin1Char('a')), true},
                        {"1,025 bytes", QString(1025, QLatin1Char('a')), false}};
  for (const Case& c : cases) EXPECT_EQ(dialog.canSave(c.name), c.saved) << c.what;
  // Renaming to the name it has is no change and passes.
  BRAlbumParams params;
  params.name = "Holiday";
  params.canAddSelected = false;
  QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
  ASSERT_TRUE(dialog.run(params));
  EXPECT_EQ(params.name, "Holiday");
  EXPECT_TRUE(dialog.canSave("Holiday"));
  EXPECT_FALSE(dialog.addSelectedBox()->isVisibleTo(&dialog));
  // OK with a blank name keeps the dialog open with its message.
  dialog.nameField()->setText(" ");
  dialog.show();
  QMetaObject::invokeMethod(&dialog, "onOK");
  EXPECT_EQ(boxes, QStringList{"Empty Album Name"});
  EXPECT_TRUE(dialog.isVisible());
  // Sync choices: the default size gives sync previews.
  EXPECT_EQ(dialog.syncPolicy(), 1);
}

TEST_F(AlbumsPane, RowsFollowTheCatalogueAndRenameInPlace) {
  const QVExploreKey trips = Album("Trips");
  BRAlbumsPane pane;
  pane.activatePane();
  ASSERT_TRUE(WaitRows(pane, 1));
  const QVExploreKey made = Album("Made", trips);
  pane.tree()->expandAll();
  ASSERT_TRUE(WaitRows(pane, 2));
  // A double click's edit ends in the model's setData: a rename of the album, one undo step.
  const QModelIndex row = pane.model()->index(made);
  ASSERT_TRUE(pane.model()->flags(row) & Qt::ItemIsEditable);
  pane.model()->setData(row, QStringLiteral("Renamed"), Qt::EditRole);
  EXPECT_EQ(NameOf(made), "Renamed");
  // A blank name is refused with a message.
  EXPECT_FALSE(pane.renameInPlace(made, QStringLiteral("  ")));
  EXPECT_EQ(boxes, QStringList{"Rename Album"});
  EXPECT_EQ(NameOf(made), "Renamed");
  ASSERT_EQ(service->remove(trips, "test"), 0);
  EXPECT_TRUE(WaitRows(pane, 0));
}

TEST_F(AlbumsPane, TheRowMenusEntries) {
  BRAlbumsPane pane;
  QVExploreKey top, sub;
  ASSERT_NO_FATAL_FAILURE(ShowTopAndSub(pane, top, sub));
  const auto entries = [&](const QVExploreKey& key) { return Entries(pane, key); };
  // Publishing is offered but off while the sync service is signed out.
  EXPECT_EQ(entries(top), (QStringList{"Color", "Move to Top (off)", "Delete", "Rename", "",
                                       "Publish to Zelk Cloud Sync (off)"}));
  EXPECT_EQ(entries(sub), (QStringList{"Color", "Move to Top", "Delete", "Rename", "",
                                       "Publish to Zelk Cloud Sync (off)"}));
  EXPECT_EQ(pane.makeRowMenu(QPoint(5, 390)), nullptr);  // below the rows: no menu
}

// Publishing goes to the sync service: refused while signed out (nothing changes, a box says
// why); signed in to the stand-in account an album and the albums in it are published as one
// step, their rows badged, and undo takes them back.
TEST_F(AlbumsPane, PublishingGoesToTheSyncServiceOnlyWhileSignedIn) {
  BRAlbumsPane pane;
  QVExploreKey top, sub;
  ASSERT_NO_FATAL_FAILURE(ShowTopAndSub(pane, top, sub));
  // The entries after Color, Move to Top, Delete, Rename and the separator.
  const auto entries = [&](const QVExploreKey& key) { return Entries(pane, key).mid(5); };
  const auto state = [&](const QVExploreKey& key) {
    QVRef<QVExploreBaseItem> item(Item(key));
    return item ? item->syncState() : -1;
  };
  const auto badge = [&](const QVExploreKey& key) {
    return pane.model()->data(pane.model()->index(key), HMStyledItemDelegate::kBadgeNumberRole).toInt();
  };
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();

  EXPECT_EQ(pane.publishAlbum(sub, true), 1025);
  EXPECT_EQ(boxes, QStringList{"Publish Album"});
  EXPECT_EQ(state(sub), 0);
  EXPECT_TRUE(sync->publishedAlbums().isEmpty());

  sync->setEnabledForTesting(true);
  sync->setSyncActiveForTesting(true);
  sync->signIn(QStringLiteral("this-computer"), {});
  EXPECT_EQ(entries(sub), QStringList{"Publish to Zelk Cloud Sync"});
  // An album holding albums is not offered on its own.
  EXPECT_EQ(entries(top), QStringList{"Publish to Zelk Cloud Sync (off)"});
  EXPECT_EQ(pane.publishAlbum(sub, true), 0);
  EXPECT_EQ(state(sub), 4);
  EXPECT_EQ(badge(sub), int(BRAlbumsPaneTypes::kBadgePublished));
  EXPECT_EQ(entries(sub), (QStringList{"Unpublish from Zelk Cloud Sync", "Sync Options"}));

  // Its sync policy: offline a box says why and nothing changes; online the service hears of it;
  // the policy it has already sends nothing.
  const auto pickPolicy = [&](const QString& text) {
    std::unique_ptr<QMenu> menu(pane.makeRowMenu(pane.tree()->visualRect(pane.model()->index(sub)).center()));
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions())
      if (action->text() == "Sync Options" && action->menu())
        for (QAction* entry : action->menu()->actions())
          if (entry->text() == text) entry->trigger();
  };
  const auto policy = [&] {
    QVRef<QVExploreBaseItem> item(Item(sub));
    return item ? item->syncPolicy() : -1;
  };
  const int32_t before = policy();
  const int32_t other = before == 2 ? 1 : 2;
  const QString otherText = other == 2 ? "Publish Original Files" : "Publish Sync Previews";
  boxes.clear();
  QVQtNetwork::setReachableForTesting(0);
  pickPolicy(otherText);
  QVQtNetwork::setReachableForTesting(-1);
  EXPECT_EQ(boxes, QStringList{"Zelk Cloud Sync"});
  EXPECT_EQ(policy(), before);
  boxes.clear();
  QVQtNetwork::setReachableForTesting(1);
  pickPolicy(otherText);
  EXPECT_EQ(policy(), other);
  QVQtNetwork::setReachableForTesting(0);
  pickPolicy(otherText);  // already its policy: no box, nothing sent
  QVQtNetwork::setReachableForTesting(-1);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(policy(), other);

  BRUndoCmdPublishAlbum both(&pane, top, true);
  both.redo();
  EXPECT_EQ(both.result(), 0);
  EXPECT_EQ(both.albums(), (QList<QVExploreKey>{top, sub}));
  EXPECT_EQ(state(top), 4);
  EXPECT_EQ(sync->publishedAlbums().size(), 2);
  both.undo();
  EXPECT_EQ(state(top), 0);
  EXPECT_EQ(state(sub), 0);
  EXPECT_EQ(badge(sub), int(BRAlbumsPaneTypes::kBadgeNone));
  EXPECT_TRUE(sync->publishedAlbums().isEmpty());

  sync->signOut();
  sync->setSyncActiveForTesting(false);
  sync->setEnabledForTesting(false);
}

TEST_F(AlbumsPane, ExpandedRowsAreKeptFromOnePaneToTheNext) {
  const QVExploreKey a = Album("A");
  const QVExploreKey b = Album("B", a);
  Album("C", b);
  const QVExploreKey d = Album("D");
  Album("E", d);
  QJsonObject state;
  {
    BRAlbumsPane pane;
    pane.activatePane();
    pane.tree()->expand(pane.model()->index(a));
    pane.tree()->expand(pane.model()->index(b));
    pane.saveState(state);
  }
  QString guidOfB;
  ASSERT_EQ(service->guidForKey(b, &guidOfB), 0);
  ASSERT_EQ(state.value("expanded").toArray().size(), 2);
  EXPECT_EQ(state.value("expanded").toArray().at(1).toObject().value("guid").toString(), guidOfB);
  // A GUID that is gone meanwhile is skipped; the others are opened again.
  QJsonArray expanded = state.value("expanded").toArray();
  expanded.prepend(QJsonObject{{"guid", "no-such-album"}});
  state.insert("expanded", expanded);
  BRAlbumsPane next;
  next.restoreState(state);
  next.activatePane();
  EXPECT_TRUE(next.tree()->isExpanded(next.model()->index(a)));
  EXPECT_TRUE(next.tree()->isExpanded(next.model()->index(b)));
  EXPECT_FALSE(next.tree()->isExpanded(next.model()->index(d)));
  QJsonObject none;
  BRAlbumsPane closed;
  closed.activatePane();
  closed.saveState(none);
  EXPECT_EQ(none, (QJsonObject{{"expanded", QJsonArray()}}));
}

TEST_F(AlbumsPane, TheAlbumShownIsSelectedAndScrolledToInTheSideColumn) {
  QList<QVExploreKey> albums;
  for (int i = 0; i < 10; ++i) albums << Album(QString("A%1").arg(i, 2, 10, QChar('0')));
  const QVExploreKey outer = Album("B outer");
  const QVExploreKey inner = Album("Inner", outer);
  const auto guid = [this](const QVExploreKey& key) {
    QString text;
    EXPECT_EQ(service->guidForKey(key, &text), 0);
    return text;
  };
  // The side column: a scroll area over a tall pane above and the albums pane.
  QScrollArea column;
  auto* panes = new QWidget;
  auto* layout = new QVBoxLayout(panes);
  auto* above = new QWidget;
  above->setFixedHeight(400);
  layout->addWidget(above);
  auto* pane = new BRAlbumsPane;
  layout->addWidget(pane);
  column.setWidget(panes);
  column.setWidgetResizable(true);
  column.resize(300, 150);
  column.show();
  QScrollBar* bar = column.verticalScrollBar();
  // Told before the albums are read: the row is selected and scrolled to once they are.
  pane->selectLocation(guid(albums.last()), true);
  pane->activatePane();
  ASSERT_TRUE(WaitRows(*pane, 11));
  const QModelIndex last = pane->model()->index(albums.last());
  EXPECT_EQ(pane->selectedIndex(), last);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pane->tree()->isRowInColumnView(last); }, 5000))
      << "scroll " << bar->value() << " of " << bar->maximum();
  EXPECT_GT(bar->value(), 400);
  // A row the column shows already: selected, the column left where it is.
  const int before = bar->value();
  pane->selectLocation(guid(albums.at(8)), true);
  EXPECT_EQ(pane->selectedIndex(), pane->model()->index(albums.at(8)));
  EXPECT_EQ(bar->value(), before);
  // The first album, far above: scrolled up to it.
  pane->selectLocation(guid(albums.first()), true);
  EXPECT_TRUE(pane->tree()->isRowInColumnView(pane->model()->index(albums.first())));
  EXPECT_LT(bar->value(), before);
  // An album inside a closed one: selected, the column not moved.
  const int atFirst = bar->value();
  pane->selectLocation(guid(inner), true);
  EXPECT_EQ(pane->selectedIndex(), pane->model()->index(inner));
  EXPECT_EQ(bar->value(), atFirst);
  // A place that is no album of the pane (a photo, nothing shown): no row selected, no signal.
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(sDir->path() + "/shown/p.jpg"));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  const QVExploreKey photoKey = photo->key();
  photo->Release();
  QSignalSpy chosen(pane, &BRAlbumsPane::albumSelectionChanged);
  pane->selectLocation(guid(photoKey), true);
  EXPECT_FALSE(pane->selectedIndex().isValid());
  pane->selectLocation(guid(albums.at(3)), false);
  EXPECT_EQ(pane->selectedIndex(), pane->model()->index(albums.at(3)));
  // The album shown moved into another (by another program): its row, now there, stays selected.
  QVExploreBaseItem* read = nullptr;
  ASSERT_EQ(service->readAlbumCopy(albums.at(3), &read), 0);
  QVRef<QVExploreBaseItem> moved(read);
  static_cast<QVExploreAlbum*>(read)->setParentKey(outer);
  ASSERT_EQ(service->update(read, 0, "test"), 0);
  pane->tree()->expand(pane->model()->index(outer));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return pane->model()->index(albums.at(3)).parent() == pane->model()->index(outer); }, 10000));
  EXPECT_EQ(pane->selectedIndex(), pane->model()->index(albums.at(3)));
  pane->selectLocation(QString(), true);
  EXPECT_FALSE(pane->selectedIndex().isValid());
  EXPECT_EQ(chosen.count(), 0);
}

TEST_F(AlbumsPane, AClickOnARowsBadgeDoesNotOpenTheAlbum) {
  BRAlbumsPane pane;
  QVExploreKey top, sub;
  ASSERT_NO_FATAL_FAILURE(ShowTopAndSub(pane, top, sub));
  QSignalSpy opened(&pane, &BRAlbumsPane::albumSelectionChanged);
  auto* delegate = qobject_cast<HMStyledItemDelegate*>(pane.tree()->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  const QModelIndex row = pane.model()->index(top);
  // The press on the badge and the click it ends in: nothing opened.
  emit delegate->badgeItemClicked(row, pane.tree()->visualRect(row).center());
  emit pane.tree()->clicked(row);
  EXPECT_EQ(opened.count(), 0);
  // The next ordinary click opens it; a badge press on another row leaves this row's click alone.
  emit pane.tree()->clicked(row);
  ASSERT_EQ(opened.count(), 1);
  emit delegate->badgeItemClicked(pane.model()->index(sub), QPoint());
  emit pane.tree()->clicked(row);
  EXPECT_EQ(opened.count(), 2);
}

TEST_F(AlbumsPane, AddToAlbumListsEveryAlbumNestedAndSorted) {
  {
    BRAlbumMenuModel empty;
    EXPECT_FALSE(empty.hasAlbums());
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_FALSE(empty.albumId(QModelIndex()).isValid());
  }
  const QVExploreKey zoo = Album("Zoo");
  Album("album 10", zoo);
  Album("Album 9", zoo);
  const QVExploreKey first = Album("album 1", zoo);
  Album("Deep", first);
  Album("Beach");
  BRAlbumMenuModel model;
  ASSERT_TRUE(model.hasAlbums());
  QMenu menu;
  QList<QVExploreKey> chosen;
  model.fillMenu(&menu, [&](const QVExploreKey& key) { chosen << key; });
  const auto texts = [](QMenu* m) {
    QStringList t;
    for (QAction* a : m->actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
  };
  EXPECT_EQ(texts(&menu), (QStringList{"Beach", "Zoo"}));
  QMenu* zooMenu = menu.actions().at(1)->menu();
  ASSERT_NE(zooMenu, nullptr);
  EXPECT_EQ(texts(zooMenu), (QStringList{"Zoo", "-", "album 1", "Album 9", "album 10"}));
  QMenu* firstMenu = zooMenu->actions().at(2)->menu();
  ASSERT_NE(firstMenu, nullptr);
  EXPECT_EQ(texts(firstMenu), (QStringList{"album 1", "-", "Deep"}));
  // The sub-menu's first entry chooses the album itself.
  zooMenu->actions().at(0)->trigger();
  EXPECT_EQ(chosen, QList<QVExploreKey>{zoo});
  // Albums made later show after the next rebuild only.
  Album("Later");
  EXPECT_EQ(model.rowCount(), 2);
  model.rebuild();
  EXPECT_EQ(model.rowCount(), 3);
}

// Files dropped on "+": only XMP files and sidecars make nothing; photos wait for the drop to end
// before the name dialog asks (100 ms after files, 400 ms after photos of the catalogue).
TEST_F(AlbumsPane, ADropOnTheAddButtonMakesAnAlbumOnceTheDropHasEnded) {
  BRAlbumsPane pane;
  pane.onNewAlbumDropUrls({sDir->path() + "/a.xmp", sDir->path() + "/b.XMP", sDir->path() + "/c.zelk"});
  EXPECT_EQ(pane.findChild<QTimer*>("onNewAlbumDropUrls.timer"), nullptr);
  pane.onNewAlbumDropUrls({sDir->path() + "/a.jpg"});
  auto* files = pane.findChild<QTimer*>("onNewAlbumDropUrls.timer");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->interval(), 100);
  files->stop();
  pane.onNewAlbumDropKeys({QVExploreKey(QVExploreService::kKeyOrigin, 7)});
  auto* keys = pane.findChild<QTimer*>("onNewAlbumDropKeys.timer");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->interval(), 400);
  keys->stop();
  // Keys of another catalogue make nothing.
  BRAlbumsPane other;
  other.onNewAlbumDropKeys({QVExploreKey(2, QString("remote-1"))});
  EXPECT_EQ(other.findChild<QTimer*>("onNewAlbumDropKeys.timer"), nullptr);
}

}  // namespace

namespace {

// The drag-and-drop list: which drags it takes (files counted by kind, folders only when they
// count, keys unless refused), its natural row order, Delete's signal and the keys it drags.
TEST(DragDropList, ItsDropsRowsKeysAndPayload) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/f";
  QDir().mkpath(folder);
  BRDragDropListWidget list;
  const auto urls = [](const QStringList& paths) {
    auto* mime = new QMimeData();
    QList<QUrl> list;
    for (const QString& path : paths) list << QUrl::fromLocalFile(path);
    mime->setUrls(list);
    return std::unique_ptr<QMimeData>(mime);
  };
  EXPECT_FALSE(list.allowDrop(urls({folder}).get(), true));  // only a folder
  list.setCountFolders(true);
  EXPECT_TRUE(list.allowDrop(urls({folder}).get(), true));
  list.setCountFolders(false);
  EXPECT_FALSE(list.allowDrop(urls({dir.path() + "/a.txt"}).get(), true));  // nothing it knows
  EXPECT_TRUE(list.allowDrop(urls({dir.path() + "/a.txt"}).get(), false));  // moving: any URL
  EXPECT_EQ(list.countRecognizedFiles({QUrl::fromLocalFile("/x/a.JPG"), QUrl::fromLocalFile("/x/b.cr2"),
                                       QUrl::fromLocalFile("/x/c.mov"), QUrl::fromLocalFile("/x/d.doc")}),
            3);
  QMimeData keys;
  ZarvoKeyMimeType::constructMimePayload(&keys, {QVExploreKey(QVExploreService::kKeyOrigin, 3)});
  EXPECT_TRUE(list.allowDrop(&keys, true));
  list.setAcceptKeyDrops(false);
  EXPECT_FALSE(list.allowDrop(&keys, true));

  for (const char* name : {"album 10", "Album 9", "album 1"}) new BRDragDropListItem(QIcon(), name, &list);
  list.sortItems();
  EXPECT_EQ(list.item(0)->text(), "album 1");
  EXPECT_EQ(list.item(1)->text(), "Album 9");
  EXPECT_EQ(list.item(2)->text(), "album 10");
  list.item(1)->setData(BRDragDropListWidget::kKeyRole, QVExploreKey(QVExploreService::kKeyOrigin, 9).toVariant());
  std::unique_ptr<QMimeData> dragged(list.mimeData(list.findItems("a", Qt::MatchContains)));
  QList<QVExploreKey> parsed;
  ASSERT_TRUE(ZarvoKeyMimeType::parseMimePayload(dragged.get(), parsed));
  EXPECT_EQ(parsed, QList<QVExploreKey>{QVExploreKey(QVExploreService::kKeyOrigin, 9)});
  EXPECT_TRUE(list.mimeTypes().contains(QString::fromLatin1(kZarvoMimeTypeId)));

  QSignalSpy deleted(&list, &BRDragDropListWidget::itemDeleted);
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(deleted.count(), 0);  // nothing selected
  list.item(2)->setSelected(true);
  QTest::keyClick(&list, Qt::Key_Backspace);
  ASSERT_EQ(deleted.count(), 1);
  list.resize(200, 200);
  list.show();
  list.updateDragRow(list.visualItemRect(list.item(0)).center());
  EXPECT_EQ(list.dragRow(), 0);
  EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 1);
  list.clearDragRow();
  EXPECT_EQ(list.dragRow(), -1);
  EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 0);
}

}  // namespace
