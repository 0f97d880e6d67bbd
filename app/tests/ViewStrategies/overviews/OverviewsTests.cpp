// The overviews over the real catalogue: each opens its container with the entries the program
// assembles (the catalogued roots, the drives of a fake mount list, the albums, the cloud
// folders, no sync device while signed out), the grid lists exactly those, the breadcrumbs name
// the overview, changes adjust the entries, and the container is listed nowhere else.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

#include "BRBreadcrumbMgr.h"
#include "BRCloudSourceViewStrategy.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BROverviewContainer.h"
#include "BRTopAlbumsViewStrategy.h"
#include "BRTopCatalogsViewStrategy.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "BRTopDrivesViewStrategy.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "FakeVolumesSupport.h"
#include "HMSettings.h"
#include "QVDevivIzuvara.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::BrowseWithTasks;
using browsetest::ServicesTest;

QVExploreService* Catalogue() { return QVExploreService::sharedInstance(); }

// Counts the catalogue's messages about albums as its bus delivers them, and keeps the keys of
// the albums announced as added.
class AlbumMessages : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    for (const _QVExploreServiceChange& change : changes) {
      if (change.itemType != kExploreItemAlbum) continue;
      if (change.kind == _QVExploreServiceChange::kAdded) {
        std::lock_guard<std::mutex> hold(lock);
        added << change.keys;
      }
      ++heard;
    }
  }
  QList<QVExploreKey> addedKeys() {
    std::lock_guard<std::mutex> hold(lock);
    return added;
  }
  std::atomic<int> heard{0};

 private:
  std::mutex lock;
  QList<QVExploreKey> added;
};

class Overviews : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  void TearDown() override {
    fakevolumes::Remove();
    ServicesTest::TearDown();
  }
  static QList<QVExploreKey> Listed(BRController& controller) {
    return controller.gridController()->getKeysInCachedResults();
  }
  static QStringList Crumbs(BRController& controller) {
    QStringList out;
    for (const BRBreadcrumbMgr::Item& item : controller.breadcrumbMgr()->items()) out << item.text;
    return out;
  }
  QVExploreKey folderKey(const QString& path) const {
    QVExploreKey key;
    EXPECT_EQ(Catalogue()->keyFromPath(QVQtPath(path, true), &key), 0);
    return key;
  }
};

// A search restricted to named items finds exactly those, folders and albums included, in the
// catalogue's order; an empty list finds nothing; the restriction survives a copy and JSON.
TEST_F(Overviews, ASearchOfNamedItemsListsThemAndNothingElse) {
  const QVExploreKey album = makeAlbum(QStringLiteral("Trip"), {1});
  struct Row {
    const char* what;
    QList<QVExploreKey> items;
    int expected;
  } rows[] = {{"a folder, an album and a photo", {fRootKey, album, keyOf(jpeg(2))}, 3},
              {"nothing named", {}, 0},
              {"a key the catalogue does not hold", {QVExploreKey(QVExploreKey::kOriginCatalogue, 987654)}, 0}};
  for (const Row& row : rows) {
    QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
    node->leftParams().setItems(row.items);
    QVExploreResultView* view = nullptr;
    ASSERT_EQ(Catalogue()->searchAdvancedSync(node.get(), nullptr, &view), 0) << row.what;
    EXPECT_EQ(view->count(), row.expected) << row.what;
    for (const QVExploreKey& key : row.items)
      if (row.expected) EXPECT_TRUE(view->contains(key)) << row.what;
    view->Release();
    QVExploreSearchParams copy;
    int budget = 1000;
    ASSERT_TRUE(copy.fromJson(node->leftParams().toJson(), &budget));
    EXPECT_TRUE(copy == node->leftParams()) << row.what;
    EXPECT_FALSE(copy.rootCriteriaEmpty()) << row.what;
  }
}

// The catalogued-folders overview lists the roots (none: an empty grid, still type 4), its
// breadcrumb says so, and its container is no album of the catalogue's lists.
TEST_F(Overviews, TheCatalogedFoldersOverviewListsTheRoots) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  auto* strategy = dynamic_cast<BRTopCatalogsViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopCatalogs));
  ASSERT_NE(strategy, nullptr);
  const QVExploreKey key = strategy->viewKey();
  ASSERT_TRUE(key.isValid());
  EXPECT_EQ(strategy->viewKey(), key) << "made once";
  EXPECT_TRUE(strategy->isTypeOf(key));
  EXPECT_FALSE(strategy->isTypeOf(fRootKey));
  QList<QVExploreKey> albums;
  ASSERT_EQ(Catalogue()->getAllAlbums(&albums), 0);
  EXPECT_FALSE(albums.contains(key)) << "the container is listed nowhere";

  ASSERT_EQ(controller.openCatalogs(false), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kCatalogs);
  EXPECT_EQ(controller.location()->key(), key);
  EXPECT_EQ(Listed(controller), (QList<QVExploreKey>{fRootKey}));
  EXPECT_EQ(Crumbs(controller), (QStringList{"Cataloged Folders"}));

  // A second root joins at the next open; none at all opens an empty grid.
  const QString second = qEnvironmentVariable("ZELK_HOME") + "/second";
  ASSERT_TRUE(QDir().mkpath(second));
  QVExploreBaseItem* made = nullptr;
  ASSERT_EQ(Catalogue()->discoverFolder(QVQtPath(second, true), &made), 0);
  const QVExploreKey secondKey = made->key();
  made->Release();
  BRViewLocation& where = *controller.location();
  ASSERT_EQ(strategy->open(&where), 0);
  EXPECT_EQ(strategy->container().entries().size(), 2);
  EXPECT_TRUE(strategy->container().hasEntry(secondKey));
  ASSERT_EQ(Catalogue()->remove(fRootKey, "test"), 0);
  ASSERT_EQ(Catalogue()->remove(secondKey, "test"), 0);
  ASSERT_EQ(strategy->open(&where), 0);
  EXPECT_TRUE(strategy->container().entries().isEmpty());
  EXPECT_EQ(where.type(), BRViewLocation::kCatalogs);
}

// "Drives" lists the home folder and the fake mount list's volumes in the rule's order (not "/",
// the boot, snap or tmpfs mounts), each a listed folder named as its volume.
TEST_F(Overviews, TheDrivesOverviewListsHomeAndTheMountedVolumes) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const QString card = fakevolumes::Install(root);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openDrivesOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  auto* strategy = dynamic_cast<BRTopDrivesViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopDrives));
  ASSERT_NE(strategy, nullptr);
  const QList<QVExploreKey> expected = {folderKey(QVQtPathUtils::homeFolder()), folderKey(card),
                                        folderKey(root + "/mnt/nas")};
  EXPECT_EQ(strategy->container().entries(), expected);
  const QList<QVExploreKey> listed = Listed(controller);
  EXPECT_EQ(listed.size(), 3);
  for (const QVExploreKey& key : expected) EXPECT_TRUE(listed.contains(key)) << key.show().toStdString();
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kDrives);
  EXPECT_EQ(Crumbs(controller), (QStringList{"Drives"}));
  QVExploreBaseItem* cardFolder = nullptr;
  ASSERT_EQ(Catalogue()->readFolderCopy(expected[1], &cardFolder), 0);
  ASSERT_NE(cardFolder, nullptr);
  EXPECT_EQ(cardFolder->name(), "CARD");
  cardFolder->Release();

  // A volume that went leaves the entries without a refresh of this strategy; one that came joins.
  _QVExploreServiceChange gone;
  gone.kind = BRTopDrivesViewStrategy::kChangeVolumeOffline;
  gone.keys = {expected[1]};
  strategy->exploreMessage(gone);
  EXPECT_EQ(strategy->container().entries(), (QList<QVExploreKey>{expected[0], expected[2]}));
  _QVExploreServiceChange came = gone;
  came.kind = BRTopDrivesViewStrategy::kChangeVolumeOnline;
  strategy->exploreMessage(came);
  EXPECT_TRUE(strategy->container().hasEntry(expected[1]));
}

// The albums overview lists the albums, never another overview's own item (the catalogue holds
// those as albums too); a removed album leaves it and an added one joins.
TEST_F(Overviews, TheAlbumsOverviewFollowsTheAlbums) {
  const QVExploreKey trip = makeAlbum(QStringLiteral("Trip"), {1, 2});
  const QVExploreKey best = makeAlbum(QStringLiteral("Best"), {3});
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openDrivesOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  ASSERT_EQ(controller.openAlbumsOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  auto* strategy = dynamic_cast<BRTopAlbumsViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopAlbums));
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->container().entries().size(), 2);
  const QList<QVExploreKey> listed = Listed(controller);
  EXPECT_EQ(listed.size(), 2);
  EXPECT_TRUE(listed.contains(trip) && listed.contains(best));
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kAlbums);
  EXPECT_EQ(Crumbs(controller), (QStringList{"Albums"}));
  _QVExploreServiceChange removed;
  removed.kind = _QVExploreServiceChange::kRemoved;
  removed.itemType = kExploreItemAlbum;
  removed.keys = {best};
  strategy->exploreMessage(removed);
  EXPECT_EQ(strategy->container().entries(), (QList<QVExploreKey>{trip}));
  _QVExploreServiceChange added = removed;
  added.kind = _QVExploreServiceChange::kAdded;
  strategy->exploreMessage(added);
  EXPECT_TRUE(strategy->container().hasEntry(best));
  _QVExploreServiceChange photo = removed;
  photo.itemType = kExploreItemPhoto;
  strategy->exploreMessage(photo);
  EXPECT_TRUE(strategy->container().hasEntry(best)) << "only albums' changes count";
  // The drives overview's item, announced as an album added (its message may come late).
  auto* drives = dynamic_cast<BRTopDrivesViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopDrives));
  ASSERT_NE(drives, nullptr);
  ASSERT_TRUE(drives->container().key().isValid());
  _QVExploreServiceChange overview = added;
  overview.keys = {drives->container().key()};
  strategy->exploreMessage(overview);
  EXPECT_FALSE(strategy->container().hasEntry(drives->container().key()));
}

// The overviews' own catalogue items are made without a message: one heard before its key was
// known as an overview's would have joined the albums overview as an album.
TEST_F(Overviews, TheOverviewsItemsAreMadeWithoutAnAlbumMessage) {
  QVRef<AlbumMessages> messages(new AlbumMessages());
  Catalogue()->addListener(messages.get(), 0);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  // Opening one overview makes every overview's item.
  ASSERT_EQ(controller.openAlbumsOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  QList<QVExploreKey> overviews;
  for (BRViewStrategyType type : {kBRViewStrategyTopCatalogs, kBRViewStrategyTopAlbums, kBRViewStrategyTopDrives,
                                  kBRViewStrategyCloudSource, kBRViewStrategyTopDevivIzuvara})
    overviews << controller.getViewStrategy(type)->viewKey();
  // An album made after them: its message comes after theirs would have.
  const QVExploreKey trip = makeAlbum(QStringLiteral("Trip"), {1});
  ASSERT_TRUE(apptest::WaitFor([&] { return messages->addedKeys().contains(trip); }, 20000));
  Catalogue()->removeListener(messages.get());
  EXPECT_EQ(messages->addedKeys(), (QList<QVExploreKey>{trip}));
  for (const QVExploreKey& key : overviews) {
    EXPECT_TRUE(BROverviewContainer::isAnyOverviewKey(key));
    bool exists = true;
    ASSERT_EQ(Catalogue()->exists(key, &exists), 0);
    EXPECT_FALSE(exists) << "an overview's item is listed nowhere";
  }
}

// A message about albums that comes on the catalogue's bus thread while a folder is shown
// changes the overview's entries but not the folder's listing.
TEST_F(Overviews, AnOverviewThatIsNotShownKeepsItsChangesToItself) {
  // The album's own messages delivered before the browse listens: a loaded machine's bus could
  // otherwise bring its "added" after the removal below, and the album would be back.
  QVRef<AlbumMessages> messages(new AlbumMessages());
  Catalogue()->addListener(messages.get(), 0);
  const QVExploreKey trip = makeAlbum(QStringLiteral("Trip"), {1});
  ASSERT_TRUE(apptest::WaitFor([&] { return messages->heard.load() > 0; }, 20000));
  for (int before = -1; before != messages->heard.load();) {
    before = messages->heard.load();
    QTest::qWait(300);
  }
  Catalogue()->removeListener(messages.get());
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openAlbumsOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ASSERT_TRUE(browse.waitListed());
  const QList<QVExploreKey> folder = Listed(controller);
  ASSERT_FALSE(folder.isEmpty());
  auto* strategy = dynamic_cast<BRTopAlbumsViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopAlbums));
  _QVExploreServiceChange removed;
  removed.kind = _QVExploreServiceChange::kRemoved;
  removed.itemType = kExploreItemAlbum;
  removed.keys = {trip};
  std::thread bus([&] { strategy->exploreMessage(removed); });
  bus.join();
  EXPECT_TRUE(strategy->container().entries().isEmpty());
  // The overview's relist was queued to the controller's thread: a call queued after it runs
  // after it. Then any refresh it asked for is waited out, and the listing it gave read.
  bool queuedAfter = false;
  QMetaObject::invokeMethod(
      &controller, [&queuedAfter] { queuedAfter = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(apptest::WaitFor([&] { return queuedAfter; }, 20000));
  ASSERT_TRUE(apptest::WaitFor([&] { return !controller.gridController()->refreshTimer()->isActive(); }, 20000));
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.location()->key(), fRootKey);
  EXPECT_EQ(Listed(controller), folder) << "the folder's listing stays";
}

// With no cloud drive on this machine the cloud overview and, signed out, the sync-devices
// overview open empty with their location types and breadcrumbs.
TEST_F(Overviews, TheCloudAndSyncOverviewsOpenEmptyWithoutTheirServices) {
  ASSERT_EQ(QVDevivIzuvara::sharedInstance() == nullptr || !QVDevivIzuvara::sharedInstance()->isEnabled(), true);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openCloudSourcesOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_TRUE(Listed(controller).isEmpty());
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kCloudSources);
  EXPECT_EQ(Crumbs(controller), (QStringList{"Cloud Services"}));
  ASSERT_EQ(controller.openDevivIzuvaraOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_TRUE(Listed(controller).isEmpty());
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kDevivIzuvaraDevices);
  EXPECT_EQ(Crumbs(controller), (QStringList{QString::fromUtf8(QVDevivIzuvara::kMarketingName)}));
  // Every overview's key is its own.
  QSet<qint64> keys;
  for (BRViewStrategyType type : {kBRViewStrategyTopCatalogs, kBRViewStrategyTopAlbums, kBRViewStrategyTopDrives,
                                  kBRViewStrategyCloudSource, kBRViewStrategyTopDevivIzuvara})
    keys.insert(controller.getViewStrategy(type)->viewKey().identifier());
  EXPECT_EQ(keys.size(), 5);
  EXPECT_FALSE(controller.getViewStrategy(kBRViewStrategyFolder)->viewKey().isValid());
}

}  // namespace
