// The albums pane's model and nodes over a real catalogue: the tree nested and sorted as the
// catalogue holds it, one node per album also when an album is added to a model never built, the
// rows following single changes (added, renamed, moved, removed), the publish badges, the drag
// payload of the first row, and look-ups from other threads while albums come and go.
#include <gtest/gtest.h>

#include <QMimeData>

#include <atomic>
#include <chrono>
#include <thread>

#include "AlbumsTestSupport.h"
#include "BRAlbumsPaneModel.h"
#include "BRAlbumsPaneModelAlbumNode.h"
#include "BRAlbumsPaneTypes.h"
#include "HMStyledItemDelegate.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "ZarvoKeyMimeType.h"

namespace {

class AlbumsModel : public apptest::AlbumsSuite {
 protected:
  // An album of members new photos.
  QVExploreKey MakeAlbum(const QString& name, const QVExploreKey& parent = QVExploreKey(), int members = 0) {
    QList<QVExploreKey> keys;
    for (int i = 0; i < members; ++i) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(sDir->path() + "/p/" + name + QString::number(i) + ".jpg"));
      EXPECT_EQ(service->update(photo, 0, "test"), 0);
      keys.append(photo->key());
      photo->Release();
    }
    return AlbumsSuite::MakeAlbum(name, parent, keys);
  }
  // The rows as "name(depth)" in visible order, every row expanded.
  static QStringList Rows(const BRAlbumsPaneModel& model, const QModelIndex& parent = QModelIndex(), int depth = 0) {
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
      const QModelIndex at = model.index(r, 0, parent);
      rows << QStringLiteral("%1(%2)").arg(at.data().toString()).arg(depth);
      rows << Rows(model, at, depth + 1);
    }
    return rows;
  }
  void Rename(const QVExploreKey& key, const QString& name, const QVExploreKey& parent) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->readAlbumCopy(key, &item), 0);
    item->setName(name);
    item->setParentKey(parent);
    ASSERT_EQ(service->update(item, 0, "test"), 0);
    item->Release();
  }
  QString GuidOf(const QVExploreKey& key) {
    QString guid;
    EXPECT_EQ(service->guidForKey(key, &guid), 0);
    return guid;
  }
};

TEST_F(AlbumsModel, AnEmptyCatalogueGivesARootWithoutRowsThatTakesDrops) {
  BRAlbumsPaneModel model;
  EXPECT_FALSE(model.loaded());
  EXPECT_EQ(model.updateAlbum(QStringLiteral("nothing"), 0x800), 0);  // not built yet: nothing
  ASSERT_EQ(model.rebuildAlbums(), 0);
  EXPECT_TRUE(model.loaded());
  EXPECT_EQ(model.rowCount(QModelIndex()), 0);
  EXPECT_TRUE(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
  EXPECT_EQ(model.findNodeCopy(QVExploreKey()), nullptr);  // the root never matches a key
}

TEST_F(AlbumsModel, TheTreeIsNestedAndSortedInNaturalOrderWithItsRoles) {
  const QVExploreKey trips = MakeAlbum("Trips", {}, 2);
  MakeAlbum("Album 10");
  MakeAlbum("Album 2");
  MakeAlbum("album 1", trips);
  const QVExploreKey italy = MakeAlbum("Italy", trips, 3);
  MakeAlbum("Rome", italy);
  BRAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  EXPECT_EQ(Rows(model), (QStringList{"Album 2(0)", "Album 10(0)", "Trips(0)", "album 1(1)", "Italy(1)", "Rome(2)"}));
  const QModelIndex tripsRow = model.index(trips);
  ASSERT_TRUE(tripsRow.isValid());
  EXPECT_EQ(tripsRow.data(BRAlbumsPaneTypes::kNodeKindRole).toInt(), BRAlbumsPaneTypes::kNodeAlbum);
  EXPECT_EQ(tripsRow.data(BRAlbumsPaneTypes::kChildCountRole).toLongLong(), 2);
  EXPECT_EQ(tripsRow.data(BRAlbumsPaneTypes::kMemberCountRole).toInt(), 2);
  EXPECT_EQ(model.index(italy).data(BRAlbumsPaneTypes::kMemberCountRole).toInt(), 3);
  EXPECT_EQ(model.parent(model.index(italy)), tripsRow);
  EXPECT_FALSE(model.parent(tripsRow).isValid());
  EXPECT_TRUE(model.flags(tripsRow) & Qt::ItemIsDropEnabled);
  EXPECT_TRUE(model.flags(tripsRow) & Qt::ItemIsDragEnabled);
  // The drag payload carries the first row's key only.
  std::unique_ptr<QMimeData> mime(model.mimeData({model.index(italy), tripsRow}));
  QList<QVExploreKey> dragged;
  ASSERT_TRUE(ZarvoKeyMimeType::parseMimePayload(mime.get(), dragged));
  EXPECT_EQ(dragged, QList<QVExploreKey>{italy});
}

TEST_F(AlbumsModel, AnAlbumAddedToAModelNeverBuiltGetsOneNode) {
  const QVExploreKey key = MakeAlbum("Only");
  BRAlbumsPaneModel model;
  ASSERT_EQ(model.addAlbum(key), 0);
  ASSERT_EQ(model.addAlbum(key), 0);
  EXPECT_EQ(Rows(model), QStringList{"Only(0)"});
}

TEST_F(AlbumsModel, RowsFollowAlbumsAddedRenamedMovedAndRemoved) {
  const QVExploreKey a = MakeAlbum("Alpha");
  const QVExploreKey b = MakeAlbum("Beta");
  BRAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  const QVExploreKey c = MakeAlbum("Gamma", a);
  ASSERT_EQ(model.addAlbum(c), 0);
  EXPECT_EQ(Rows(model), (QStringList{"Alpha(0)", "Gamma(1)", "Beta(0)"}));
  // A persistent index (a view's selection) follows its row through a move.
  const QPersistentModelIndex kept(model.index(c));
  Rename(c, "Gamma", b);
  ASSERT_EQ(model.updateAlbum(GuidOf(c), 0x1000), 0);
  EXPECT_EQ(Rows(model), (QStringList{"Alpha(0)", "Beta(0)", "Gamma(1)"}));
  EXPECT_EQ(QModelIndex(kept), model.index(c));
  Rename(a, "Zulu", {});
  ASSERT_EQ(model.updateAlbum(GuidOf(a), 0x800), 0);
  EXPECT_EQ(Rows(model), (QStringList{"Beta(0)", "Gamma(1)", "Zulu(0)"}));
  ASSERT_EQ(model.removeAlbum(b), 0);
  EXPECT_EQ(Rows(model), QStringList{"Zulu(0)"});
  EXPECT_FALSE(model.exists(b));
  EXPECT_EQ(model.updateAlbum(QStringLiteral("no such album"), 0x800), 1016);
}

TEST_F(AlbumsModel, TheParentLinksAreBroughtInLineWithTheCatalogue) {
  const QVExploreKey a = MakeAlbum("A");
  const QVExploreKey b = MakeAlbum("B");
  const QVExploreKey c = MakeAlbum("C", a);
  BRAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  Rename(c, "C", b);
  Rename(b, "B", a);
  ASSERT_EQ(model.updateStaticAlbums(), 0);
  EXPECT_EQ(Rows(model), (QStringList{"A(0)", "B(1)", "C(2)"}));
}

TEST_F(AlbumsModel, PublishBadgesAndTheBusyAnimation) {
  const QVExploreKey key = MakeAlbum("Shared");
  BRAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  QVRef<BRAlbumsPaneModelNode> node(model.findNodeCopy(key));
  ASSERT_TRUE(node);
  IAlbumPublish* publish = node->getPublishInterface();
  ASSERT_NE(publish, nullptr);
  EXPECT_TRUE(publish->canPublish());
  publish->setPaused(true);  // not published: stays unpaused
  EXPECT_FALSE(publish->paused());
  publish->setPublished(true);
  EXPECT_EQ(publish->calcBadge(), BRAlbumsPaneTypes::kBadgePublished);
  publish->setPublishing(true);
  publish->setPaused(true);
  EXPECT_EQ(publish->calcBadge(), BRAlbumsPaneTypes::kBadgePaused);
  publish->animateBegin();
  for (int i = 0; i < 8; ++i) publish->animateNext();
  EXPECT_EQ(publish->animateFrame(), 8);  // after frame 15 comes 8
  QList<QModelIndex> publishable;
  model.getPublishableNodes(publishable);
  EXPECT_EQ(publishable, QList<QModelIndex>{model.index(key)});
  publish->setPublished(false);
  EXPECT_EQ(publish->calcBadge(), BRAlbumsPaneTypes::kBadgeNone);
  EXPECT_FALSE(publish->animate());
  EXPECT_FALSE(publish->publishing());
  EXPECT_EQ(model.index(key).data(HMStyledItemDelegate::kBadgeNumberRole).toInt(), 0);
}

TEST_F(AlbumsModel, LookUpsFromOtherThreadsWhileAlbumsComeAndGo) {
  QList<QVExploreKey> keys;
  for (int i = 0; i < 20; ++i) keys.append(MakeAlbum(QStringLiteral("T%1").arg(i)));
  BRAlbumsPaneModel model;
  ASSERT_EQ(model.rebuildAlbums(), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> found{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      while (!stop) {
        for (const QVExploreKey& key : keys) {
          BRAlbumsPaneModelNode* node = model.findNodeCopy(key);
          if (node) {
            ++found;
            node->Release();
          }
        }
        // A pause between sweeps: the registry's lock lets readers in ahead of a waiting writer,
        // so readers that never paused would hold the main thread's changes off for minutes.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  // The readers look while the rows change.
  for (int wait = 0; wait < 5000 && found.load() == 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 10; ++i) model.removeAlbum(keys[i]);
    for (int i = 0; i < 10; ++i) model.addAlbum(keys[i]);
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_GT(found.load(), 0);
  EXPECT_EQ(model.rowCount(QModelIndex()), 20);
}

}  // namespace
