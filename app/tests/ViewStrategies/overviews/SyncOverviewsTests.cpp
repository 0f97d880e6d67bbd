// The sync service's views over the real catalogue and a stand-in account: the devices overview
// makes a folder for each other device the account knows that publishes roots, a device lists its
// roots, a synced folder its sub-folders and an album its own place; each tells the sync service
// while it is shown and hides the preview-mode control; breadcrumbs climb to the device; the
// account's description is refused whole when a part of it does not hold.
#include <QDir>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "BRBreadcrumbMgr.h"
#include "BRController.h"
#include "QVQtPathUtils.h"
#include "BRDevivIzuvaraClientViewStrategy.h"
#include "BRDevivIzuvaraFolderViewStrategy.h"
#include "BRGridController.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "QVDevivIzuvara.h"
#include "QVDevivIzuvaraMirror.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::BrowseWithTasks;
using browsetest::ServicesTest;

const QString kSelf = "0b6d2c1e-5f3a-4c8e-9d71-2a4b6c8e0f13";
const QString kStudio = "1c7e3d2f-6a4b-4d9f-8e82-3b5c7d9f1a24";
const QString kNameless = "2d8f4e3a-7b5c-4ea0-9f93-4c6d8e0a2b35";
const QString kUnknown = "3e9a5f4b-8c6d-4fb1-a0a4-5d7e9f1b3c46";

QVExploreService* SyncCatalogue() { return QVExploreService::sharedInstance(); }
QVDevivIzuvara* Sync() { return QVDevivIzuvara::sharedInstance(); }

QJsonObject Item(const QString& id, const QString& type, const QString& name, const QString& device, bool root,
                 const QString& parent = QString()) {
  QJsonObject item{{"id", id}, {"type", type}, {"name", name}, {"device", device}, {"root", root}, {"state", 4}};
  if (!parent.isEmpty()) item.insert("parent", parent);
  return item;
}

// Two known devices (one without a name), one the account does not know, and this machine.
QJsonObject Account() {
  return QJsonObject{
      {"client", kSelf},
      {"devices", QJsonArray{QJsonObject{{"guid", kStudio}, {"name", "Studio Laptop"}},
                             QJsonObject{{"guid", kNameless}, {"name", ""}}}},
      {"items",
       QJsonArray{Item("trip", "folder", "Trip", kStudio, true),
                  Item("day1", "folder", "Day 1", kStudio, false, "trip"), Item("best", "album", "Best", kStudio, true),
                  Item("scans", "folder", "Scans", kNameless, true), Item("lost", "folder", "Lost", kUnknown, true),
                  Item("mine", "folder", "Mine", kSelf, true)}}};
}

class SyncOverviews : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
  }
  void TearDown() override {
    Sync()->signOut();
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
  // The catalogue key of an item of the account by its id.
  static QVExploreKey Mirrored(const QString& id) {
    const QString guid = Sync()->guidForSyncKey(QVExploreKey(QVExploreKey::kOriginSync, id));
    QVExploreKey key;
    EXPECT_EQ(SyncCatalogue()->keyForGuid(guid, &key), 0) << id.toStdString();
    return key;
  }
  static QString NameOf(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(SyncCatalogue()->readCopy(key, 0, &item), 0);
    if (!item) return QString();
    const QString name = item->name();
    item->Release();
    return name;
  }
};

// The overview lists one folder per other device the account knows (named as the device, or by
// its GUID), none for this machine or a device of no record; opening it again makes no second
// folder, nor does loading the account again; the sync service hears of it while it is shown.
TEST_F(SyncOverviews, TheDevicesOverviewHasAFolderPerKnownDevice) {
  ASSERT_EQ(QVDevivIzuvaraMirror::load(Account(), SyncCatalogue(), Sync()), 0);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  auto* overview =
      dynamic_cast<BRTopDevivIzuvaraViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopDevivIzuvara));
  ASSERT_NE(overview, nullptr);
  ASSERT_EQ(controller.openDevivIzuvaraOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  const QList<QVExploreKey> devices = overview->container().entries();
  QStringList names;
  for (const QVExploreKey& key : devices) names << NameOf(key);
  EXPECT_EQ(names, (QStringList{"Studio Laptop", kNameless}));
  EXPECT_EQ(Listed(controller).size(), 2);
  for (const QVExploreKey& key : devices) EXPECT_TRUE(Listed(controller).contains(key));
  EXPECT_EQ(controller.location()->type(), BRViewLocation::kDevivIzuvaraDevices);
  EXPECT_EQ(Crumbs(controller), (QStringList{QString::fromUtf8(QVDevivIzuvara::kMarketingName)}));
  EXPECT_TRUE(Sync()->showingSyncedContent());
  EXPECT_FALSE(controller.isPreviewModeVisible());

  ASSERT_EQ(QVDevivIzuvaraMirror::load(Account(), SyncCatalogue(), Sync()), 0);
  ASSERT_EQ(overview->initializeVirtualFolders(), 0);
  EXPECT_EQ(overview->container().entries(), devices) << "the same folders, once each";
  EXPECT_EQ(Mirrored("trip"), Mirrored("trip"));

  ASSERT_EQ(controller.openKey(fRootKey, false), 0);
  EXPECT_FALSE(Sync()->showingSyncedContent());
  EXPECT_TRUE(controller.isPreviewModeVisible());
}

// A device lists its published roots; a synced folder its sub-folders, an album as an album; the
// breadcrumbs climb from the folder to its root and the device, and an album's to the album; a
// device that left the account loses its folder.
TEST_F(SyncOverviews, DevicesFoldersAndAlbumsOpenFromTheOverview) {
  ASSERT_EQ(QVDevivIzuvaraMirror::load(Account(), SyncCatalogue(), Sync()), 0);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  auto* overview =
      dynamic_cast<BRTopDevivIzuvaraViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopDevivIzuvara));
  ASSERT_EQ(controller.openDevivIzuvaraOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  const QVExploreKey studio = overview->container().entries().value(0);
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);

  struct Row {
    QVExploreKey key;
    BRViewStrategyType type;
    BRViewLocation::Type location;
    QList<QVExploreKey> listed;
    QStringList crumbs;
  } rows[] = {
      {studio,
       kBRViewStrategyDevivIzuvaraClient,
       BRViewLocation::kDevivIzuvaraClient,
       {Mirrored("trip"), Mirrored("best")},
       {service, "Studio Laptop"}},
      {Mirrored("trip"),
       kBRViewStrategyDevivIzuvaraFolder,
       BRViewLocation::kDevivIzuvara,
       {Mirrored("day1")},
       {service, "Studio Laptop", "Trip"}},
      {Mirrored("day1"),
       kBRViewStrategyDevivIzuvaraFolder,
       BRViewLocation::kDevivIzuvara,
       {},
       {service, "Studio Laptop", "Trip", "Day 1"}},
      {Mirrored("best"), kBRViewStrategyDevivIzuvaraAlbum, BRViewLocation::kDevivIzuvara, {}, {service, "Best"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.crumbs.join('/').toStdString());
    ASSERT_EQ(controller.openKey(row.key, false), 0);
    ASSERT_TRUE(browse.waitListed());
    ASSERT_NE(controller.getCurrentViewStrategy(), nullptr);
    EXPECT_EQ(controller.getCurrentViewStrategy()->type(), row.type);
    EXPECT_EQ(controller.location()->type(), row.location);
    EXPECT_EQ(controller.location()->key(), row.key);
    QList<QVExploreKey> listed = Listed(controller);
    std::sort(listed.begin(), listed.end(), [](auto& a, auto& b) { return a.identifier() < b.identifier(); });
    QList<QVExploreKey> wanted = row.listed;
    std::sort(wanted.begin(), wanted.end(), [](auto& a, auto& b) { return a.identifier() < b.identifier(); });
    EXPECT_EQ(listed, wanted);
    EXPECT_EQ(Crumbs(controller), row.crumbs);
    EXPECT_TRUE(Sync()->showingSyncedContent());
    EXPECT_FALSE(controller.isPreviewModeVisible());
  }

  // The device left the account: its folder goes from the catalogue and the overview.
  _QVExploreServiceChange left;
  left.kind = BRTopDevivIzuvaraViewStrategy::kChangeSyncDeviceRemoved;
  left.guid = kStudio;
  overview->exploreMessage(left);
  bool exists = true;
  ASSERT_EQ(SyncCatalogue()->exists(studio, &exists), 0);
  EXPECT_FALSE(exists);
  EXPECT_FALSE(overview->container().hasEntry(studio));
  // The service coming online builds the folders again on the thread pool.
  _QVExploreServiceChange online;
  online.kind = BRTopDevivIzuvaraViewStrategy::kChangeSyncOnline;
  overview->exploreMessage(online);
  ASSERT_TRUE(apptest::WaitFor([&] { return overview->container().entries().size() == 2; }, 20000));
}

// The service's messages: a published container not on this machine joins the overview, one on
// it does not; an item of a device that has no folder builds the folders again; a synced folder
// that goes leaves for the default place; the album shown tells the service whether it is synced.
TEST_F(SyncOverviews, TheServicesMessagesAdjustTheViews) {
  ASSERT_EQ(QVDevivIzuvaraMirror::load(Account(), SyncCatalogue(), Sync()), 0);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  auto* overview =
      dynamic_cast<BRTopDevivIzuvaraViewStrategy*>(controller.getViewStrategy(kBRViewStrategyTopDevivIzuvara));
  ASSERT_EQ(controller.openDevivIzuvaraOverview(false), 0);
  ASSERT_TRUE(browse.waitListed());
  const QList<QVExploreKey> devices = overview->container().entries();
  ASSERT_EQ(devices.size(), 2);

  _QVExploreServiceChange published;
  published.kind = _QVExploreServiceChange::kChanged;
  published.hints = BRTopDevivIzuvaraViewStrategy::kHintSyncPublished;
  published.keys = {fRootKey};
  overview->exploreMessage(published);
  EXPECT_FALSE(overview->container().hasEntry(fRootKey)) << "a folder of this machine";
  published.keys = {Mirrored("scans")};
  overview->exploreMessage(published);
  EXPECT_TRUE(overview->container().hasEntry(Mirrored("scans")));

  // The device's folder went; an item of it arrives: the folders are built again.
  _QVExploreServiceChange left;
  left.kind = BRTopDevivIzuvaraViewStrategy::kChangeSyncDeviceRemoved;
  left.guid = kStudio;
  overview->exploreMessage(left);
  ASSERT_FALSE(overview->container().hasEntry(devices[0]));
  QString trip;
  ASSERT_EQ(SyncCatalogue()->guidForKey(Mirrored("trip"), &trip), 0);
  _QVExploreServiceChange arrived;
  arrived.kind = BRTopDevivIzuvaraViewStrategy::kChangeSyncItemArrived;
  arrived.guid = trip;
  overview->exploreMessage(arrived);
  ASSERT_TRUE(apptest::WaitFor([&] { return overview->container().entries().size() == 2; }, 20000));

  // The synced folder shown went: the controller is asked for the default place.
  ASSERT_EQ(controller.openKey(Mirrored("trip"), false), 0);
  ASSERT_TRUE(browse.waitListed());
  int defaults = 0;
  QObject::connect(&controller, &BRController::selectDefaultPathSignal, [&defaults] { ++defaults; });
  _QVExploreServiceChange removed;
  removed.kind = _QVExploreServiceChange::kRemoved;
  removed.itemType = kExploreItemFolder;
  removed.keys = {Mirrored("day1")};
  controller.getCurrentViewStrategy()->exploreMessage(removed);
  EXPECT_EQ(defaults, 0) << "another folder went";
  removed.keys = {Mirrored("trip")};
  controller.getCurrentViewStrategy()->exploreMessage(removed);
  EXPECT_EQ(defaults, 1);
  // The queued default open runs (the home's Pictures folder, made for it) before the album opens.
  const QString pictures = QVQtPathUtils::picturesPath().path();
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        return QDir(controller.location()->path()) == QDir(pictures) &&
               controller.filledGeneration() == controller.gridGeneration();
      },
      20000));

  // The album shown: a change of it tells the service whether it is synced (state 4).
  ASSERT_EQ(controller.openKey(Mirrored("best"), false), 0);
  ASSERT_TRUE(browse.waitListed());
  Sync()->setShowingSyncedContent(false);
  _QVExploreServiceChange changed;
  changed.kind = _QVExploreServiceChange::kChanged;
  changed.itemType = kExploreItemAlbum;
  changed.keys = {Mirrored("best")};
  controller.getCurrentViewStrategy()->exploreMessage(changed);
  EXPECT_TRUE(Sync()->showingSyncedContent());
}

// What a sync folder's open takes: its key of the service or of a synced folder; anything else
// is refused with 1005, and a key of the service that names nothing opens with nothing to list.
TEST_F(SyncOverviews, ASyncFolderOpensOnlyTheServicesKeys) {
  ASSERT_EQ(QVDevivIzuvaraMirror::load(Account(), SyncCatalogue(), Sync()), 0);
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  auto* folder =
      dynamic_cast<BRDevivIzuvaraFolderViewStrategy*>(controller.getViewStrategy(kBRViewStrategyDevivIzuvaraFolder));
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->open(nullptr), 1005);
  struct Row {
    const char* what;
    QVExploreKey key;
    int rc;
    QVExploreKey held;
  } rows[] = {
      {"unset key", QVExploreKey(), 1005, QVExploreKey()},
      {"a folder of this machine", fRootKey, 1005, QVExploreKey()},
      {"an album of the service", Mirrored("best"), 1005, QVExploreKey()},
      {"a synced folder", Mirrored("trip"), 0, Mirrored("trip")},
      {"the service's key of it", QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("trip")), 0, Mirrored("trip")},
      {"the service's key of nothing", QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("none")), 0,
       QVExploreKey()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QVRef<BRViewLocation> where(new BRViewLocation());
    where->setKey(row.key, BRViewLocation::kFolder);
    EXPECT_EQ(folder->open(where.get()), row.rc);
    EXPECT_EQ(folder->heldKey(), row.held);
    if (row.rc == 0 && row.held.isValid()) EXPECT_EQ(where->key(), row.held) << "the location names the folder";
    QVRef<QVExploreSearchNode> scope(folder->createSearchParams());
    if (row.rc == 0 && !row.held.isValid()) EXPECT_TRUE(scope->leftParams().items().isEmpty());
    folder->deactivate();
  }
}

// A description that does not hold is refused whole: nothing signed in, nothing stored.
TEST_F(SyncOverviews, AnAccountDescriptionThatDoesNotHoldIsRefused) {
  struct Row {
    const char* what;
    std::function<void(QJsonObject&)> spoil;
  } rows[] = {
      {"no client", [](QJsonObject& a) { a.remove("client"); }},
      {"a client that is no GUID", [](QJsonObject& a) { a.insert("client", "me"); }},
      {"devices that are no list", [](QJsonObject& a) { a.insert("devices", 3); }},
      {"a device without a GUID",
       [](QJsonObject& a) {
         a.insert("devices", QJsonArray{QJsonObject{{"name", "x"}}});
       }},
      {"an unknown kind",
       [](QJsonObject& a) { a.insert("items", QJsonArray{Item("p", "photo", "P", kStudio, true)}); }},
      {"a parent not given before",
       [](QJsonObject& a) { a.insert("items", QJsonArray{Item("c", "folder", "C", kStudio, false, "later")}); }},
      {"an album as a parent",
       [](QJsonObject& a) {
         a.insert("items",
                  QJsonArray{Item("b", "album", "B", kStudio, true), Item("c", "folder", "C", kStudio, false, "b")});
       }},
      {"one id twice",
       [](QJsonObject& a) {
         a.insert("items",
                  QJsonArray{Item("t", "folder", "T", kStudio, true), Item("t", "folder", "U", kStudio, true)});
       }},
      {"an empty name", [](QJsonObject& a) { a.insert("items", QJsonArray{Item("t", "folder", "", kStudio, true)}); }},
      {"a state out of range",
       [](QJsonObject& a) {
         QJsonObject item = Item("t", "folder", "T", kStudio, true);
         item.insert("state", 17);
         a.insert("items", QJsonArray{item});
       }},
      {"an id over its length",
       [](QJsonObject& a) {
         a.insert("items", QJsonArray{Item(QString(QVDevivIzuvaraMirror::kMaxTextBytes + 1, 'i'), "folder", "T",
                                           kStudio, true)});
       }},
      {"too many devices",
       [](QJsonObject& a) {
         QJsonArray devices;
         for (int i = 0; i <= QVDevivIzuvaraMirror::kMaxDevices; ++i)
           devices.append(QJsonObject{{"guid", QUuid::createUuid().toString()}});
         a.insert("devices", devices);
       }},
  };
  QList<QVExploreKey> albumsBefore;
  ASSERT_EQ(SyncCatalogue()->getAllAlbums(&albumsBefore), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QJsonObject account = Account();
    row.spoil(account);
    EXPECT_EQ(QVDevivIzuvaraMirror::load(account, SyncCatalogue(), Sync()), 1005);
    EXPECT_FALSE(Sync()->canBrowseDevices());
    EXPECT_TRUE(Sync()->guidForSyncKey(QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("trip"))).isEmpty());
  }
  QList<QVExploreKey> albumsAfter;
  ASSERT_EQ(SyncCatalogue()->getAllAlbums(&albumsAfter), 0);
  EXPECT_EQ(albumsAfter, albumsBefore);
  // A file that is not JSON, and one that is missing.
  const QString file = qEnvironmentVariable("ZELK_HOME") + "/account.json";
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("{\"client\":");
  out.close();
  EXPECT_EQ(QVDevivIzuvaraMirror::loadFile(file, SyncCatalogue(), Sync()), 1005);
  EXPECT_EQ(QVDevivIzuvaraMirror::loadFile(file + ".gone", SyncCatalogue(), Sync()), 1016);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QJsonDocument(Account()).toJson());
  out.close();
  EXPECT_EQ(QVDevivIzuvaraMirror::loadFile(file, SyncCatalogue(), Sync()), 0);
  EXPECT_TRUE(Sync()->canBrowseDevices());
}

}  // namespace
