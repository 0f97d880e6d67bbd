// The application's sources service over a real catalogue: its edge cases as one table of
// calls and answers, marking and unmarking a catalogued root with its counts and policy, and the
// volume list through the local-drives rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>

#include "BRNoFoldersFoundDialog.h"
#include "HMSettings.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "QVExploreAlbum.h"
#include "QVExploreDSWatcher.h"
#include "QVExploreFolder.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

namespace {

// Gives each test its own temporary folder holding a datastore and a few real directories, with
// the shared explore service running on that store. The service is a process-wide singleton, so
// SetUp and TearDown must stay paired: state left running would reach the next test.
class AppSources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable must be set: with an empty home the template below would name a folder directly
    // under the file system root.
    const QString home = qEnvironmentVariable("ZELK_HOME");
    ASSERT_FALSE(home.isEmpty());
    fDir = std::make_unique<QTemporaryDir>(home + "/appsources-XXXXXX");
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(fDir->path() + "/store", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
    for (const char* folder : {"Outer/Inner/Deep", "Plain", "Gone"}) ASSERT_TRUE(QDir(fDir->path()).mkpath(folder));
    // An empty volume list replaces the real one, so the answers do not depend on the drives
    // mounted on the machine running the tests.
    QVStorageVolumes::setSource([] { return QList<QVStorageVolume>{}; });
    HMUtils::forgetGooglePath();
  }
  void TearDown() override {
    QVStorageVolumes::setSource({});
    // Runs while fDir still exists, because the member is destroyed only after TearDown; the
    // store's folder is therefore still there when the service closes.
    QVExploreService::shutdown();
  }
  QVQtPath at(const QString& relative) const { return QVQtPath(fDir->path() + "/" + relative, true); }
  // Returns a copy that the caller must Release. The checks are EXPECT because ASSERT cannot be
  // used in a function that returns a value, so a failed read may come back as null and callers
  // test for that first.
  QVExploreFolder* folderAt(const QString& relative) const {
    QVExploreService* service = QVExploreService::sharedInstance();
    QVExploreKey key;
    EXPECT_EQ(service->keyFromPath(at(relative), &key), 0);
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readCopy(key, 0, &item), 0);
    EXPECT_TRUE(item && item->type() == kExploreItemFolder);
    return static_cast<QVExploreFolder*>(item);
  }
  std::unique_ptr<QTemporaryDir> fDir;
  // Set when the fixture object is constructed, so instance() is called before SetUp initializes
  // the service.
  HMSourcesModel* sources = HMSourcesModel::instance();
};

// The steps share one catalogue and build on each other: the roots marked and the folder deleted
// midway are what the later calls are asked about, so their order matters.
TEST_F(AppSources, TheEdgeCases) {
  // Three cloud records, in order, with empty paths when no cloud drive is there.
  std::vector<HMSourcesModel::CloudSource*> clouds;
  sources->getCloudServices(clouds);
  // Must stop the test on a mismatch, as the loop uses the same index into the three labels and
  // icons.
  ASSERT_EQ(clouds.size(), 3u);
  const QStringList labels{"Dropbox", "Google Drive", "OneDrive"};
  const QStringList icons{":/QVWidgets/Browse/DropBox.png", ":/QVWidgets/Browse/GoogleDrive.png",
                          ":/QVWidgets/Browse/OneDrive.png"};
  for (size_t i = 0; i < clouds.size(); ++i) {
    EXPECT_EQ(clouds[i]->name, labels[int(i)]);
    EXPECT_EQ(clouds[i]->icon, icons[int(i)]);
    EXPECT_TRUE(clouds[i]->path.isEmpty()) << labels[int(i)].toStdString();
    clouds[i]->Release();
  }
  EXPECT_EQ(sources->getCloudService("dropbox"), nullptr) << "labels compare case-sensitively";
  EXPECT_TRUE(sources->isCloudSource("OneDrive"));
  EXPECT_FALSE(sources->isCloudSource("onedrive"));

  ASSERT_TRUE(sources->addCatalog(at("Outer"), kQVExploreCatalogPreviewPolicyMedium));
  ASSERT_TRUE(sources->addCatalog(at("Outer/Inner"), kQVExploreCatalogPreviewPolicyMinimal));
  ASSERT_TRUE(sources->addCatalog(at("Gone"), kQVExploreCatalogPreviewPolicyMinimal));
  // Only the directory goes; the catalogue still holds its mark. That is why "Gone" is missing
  // from the list of existing favourites but present in the full one.
  ASSERT_TRUE(QDir(at("Gone").path()).removeRecursively());
  struct Favourites {
    bool onlyExisting;
    QStringList names;
  } favourites[] = {{true, {"Outer", "Inner"}}, {false, {"Outer", "Inner", "Gone"}}};
  for (const Favourites& row : favourites) {
    std::vector<HMSourcesModel::FavoriteSource*> list;
    sources->getFavorites(list, row.onlyExisting);
    QStringList names;
    for (HMSourcesModel::FavoriteSource* source : list) {
      names << source->displayName;
      // The list hands over references, so each entry is released once its name has been copied.
      source->Release();
    }
    // Both sides are sorted, so the order in which favourites are returned is not part of the
    // check.
    names.sort();
    QStringList expected = row.names;
    expected.sort();
    EXPECT_EQ(names, expected) << "only existing: " << row.onlyExisting;
  }
  EXPECT_EQ(sources->favoriteSourcePrettyName(at("Outer/Inner")), "Inner");
  EXPECT_EQ(sources->favoriteSourcePrettyName(QVQtPath(QVQtPathUtils::homeFolder(), true)), "Home")
      << "a volume root is named as the volume";
  EXPECT_EQ(sources->getCatalogGivenPath(at("Outer/Inner/Deep")).path(), at("Outer/Inner").path())
      << "the inner of two nested roots";
  EXPECT_EQ(sources->getCatalogGivenPath(at("Plain")).path(), QString());
  // A path that was never created or catalogued gives an error, whereas removing a known folder
  // that is already unmarked gives 0, as the next test shows.
  EXPECT_EQ(sources->removeCatalog(QVQtPath(fDir->path() + "/Nowhere", true)), 1001);
  EXPECT_FALSE(sources->renameCatalog(at("Outer"), at("Outer")));
  EXPECT_FALSE(sources->checkoutPath(at("Outer"), nullptr)) << "a reachable path opens nothing";
  EXPECT_TRUE(sources->checkoutUserDefinedSource(at("Outer")));
  EXPECT_FALSE(sources->checkoutCloudSource("Dropbox"));
  // The user closes the dialog without picking a folder.
  QTimer::singleShot(0, [] {
    // Queued before the prompt because that call does not return until its dialog closes; the zero
    // timer fires from the event loop running meanwhile.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<BRNoFoldersFoundDialog*>(top))
        if (dialog->isVisible()) dialog->reject();
  });
  EXPECT_TRUE(sources->noFolderFoundPromptUser(at("Gone")).isEmpty());

  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreKey outer, inner, album;
  ASSERT_EQ(service->keyFromPath(at("Outer"), &outer), 0);
  ASSERT_EQ(service->keyFromPath(at("Outer/Inner"), &inner), 0);
  // Exactly one key is accepted: two keys or an empty list are refused, even though both folders
  // qualify as favourites.
  EXPECT_TRUE(sources->canAddFavorite({outer}));
  EXPECT_FALSE(sources->canAddFavorite({outer, inner}));
  EXPECT_FALSE(sources->canAddFavorite({}));
  auto* made = new QVExploreAlbum();
  made->setName("Album");
  ASSERT_EQ(service->update(made, 0, "test"), 0);
  // The key is read after update has stored the album and before Release gives up the reference.
  album = made->key();
  made->Release();
  EXPECT_FALSE(sources->canAddFavorite({album}));
  EXPECT_TRUE(sources->canAddFavorite({QVExploreKey(1, 999999)})) << "an unreadable item";
}

// Marking gives the folder its policy and counts; marking with policy 0 keeps the policy; unmarking
// takes the counts back to 0 and the mark away.
TEST_F(AppSources, MarkAndUnmarkACataloguedRoot) {
  ASSERT_TRUE(sources->addCatalog(at("Plain"), kQVExploreCatalogPreviewPolicyMedium));
  EXPECT_EQ(sources->getCatalogGivenPath(at("Plain")).path(), at("Plain").path());
  // Starts at a value other than the expected one, so Medium can only have come from the call.
  EQVExploreCatalogPreviewPolicy policy = kQVExploreCatalogPreviewPolicyNone;
  EXPECT_EQ(sources->getPreviewPolicyOfRootCatalogPath(at("Plain"), policy), 0);
  EXPECT_EQ(policy, kQVExploreCatalogPreviewPolicyMedium);
  ASSERT_TRUE(sources->setCatalogPropertyOnFolder(at("Plain"), true, kQVExploreCatalogPreviewPolicyNone));
  QVExploreFolder* folder = folderAt("Plain");
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->isCatalogRoot());
  // Two marks, addCatalog and then the call with policy None, bring the count to 2.
  EXPECT_EQ(folder->catalogCount(), 2);
  EXPECT_EQ(folder->userPreviewSizePolicy(), kQVExploreCatalogPreviewPolicyMedium) << "policy 0 keeps the policy";
  folder->Release();
  EXPECT_EQ(sources->removeCatalog(at("Plain")), 0);
  // The second removal also succeeds, and the count checked below must end at 0.
  EXPECT_EQ(sources->removeCatalog(at("Plain")), 0);
  // Read again because the earlier object was a copy and would still show the old counts.
  folder = folderAt("Plain");
  ASSERT_NE(folder, nullptr);
  EXPECT_FALSE(folder->isCatalogRoot());
  EXPECT_EQ(folder->catalogCount(), 0);
  EXPECT_EQ(folder->watchCount(), 0);
  folder->Release();
  EXPECT_EQ(sources->setPreviewPolicyOfRootCatalogPath(at("Plain"), kQVExploreCatalogPreviewPolicyNone), 0);
}

// Marking, unmarking and marking again leave no hold on the folder: a photo written into it
// afterwards is catalogued by the folder watcher, as it is after a mark that fails (a photo's path).
TEST_F(AppSources, MarksLeaveNoHoldOnTheFolder) {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVExploreDSWatcher* watcher = service->dataSourceWatcher();
  ASSERT_NE(watcher, nullptr);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(at("Plain").path() + "/first.jpg"));
  ASSERT_TRUE(sources->addCatalog(at("Plain"), kQVExploreCatalogPreviewPolicyMedium));
  ASSERT_EQ(watcher->watch(at("Plain"), nullptr), 0);
  // The failing mark comes before the loop, so a hold left by it would already show in the first
  // step.
  EXPECT_FALSE(sources->setCatalogPropertyOnFolder(QVQtPath(at("Plain").path() + "/first.jpg", false), true,
                                                   kQVExploreCatalogPreviewPolicyNone))
      << "a photo is no folder";
  struct Step {
    const char* name;
    bool mark;
  } steps[] = {{"unmarked", false}, {"marked again", true}, {"unmarked again", false}};
  int made = 0;
  for (const Step& step : steps) {
    if (step.mark)
      ASSERT_TRUE(sources->addCatalog(at("Plain"), kQVExploreCatalogPreviewPolicyMedium)) << step.name;
    else
      ASSERT_EQ(sources->removeCatalog(at("Plain")), 0) << step.name;
    // A new name in each step, after1.jpg to after3.jpg, so a key found can only belong to the
    // photo just written.
    const QString name = QStringLiteral("after%1.jpg").arg(++made);
    ASSERT_TRUE(picture.save(at("Plain").path() + "/" + name));
    QVExploreKey key;
    // Cataloguing happens in the background, so this polls: up to 100 rounds with 20 ms sleeps,
    // about 2 s besides the waits for the watcher.
    for (int i = 0; i < 100 && !key.isValid(); ++i) {
      watcher->waitIdle(100);
      QVExploreBaseItem* item = nullptr;
      if (service->keyFromPath(QVQtPath(at("Plain").path() + "/" + name, false), &key) != 0) key = QVExploreKey();
      // A key alone is not enough; the item must also be readable before the photo counts as
      // catalogued.
      if (key.isValid() && service->readCopy(key, 0, &item) == 0 && item) {
        item->Release();
        break;
      }
      // Clears a key whose item could not be read yet. Otherwise the loop would end on it and the
      // check below would pass too early.
      key = QVExploreKey();
      QThread::msleep(20);
    }
    EXPECT_TRUE(key.isValid()) << step.name << ": the new photo was catalogued";
  }
  EXPECT_EQ(watcher->unwatch(at("Plain"), nullptr), 0);
}

// A rename to a path the catalogue does not know moves the folder's rows.
TEST_F(AppSources, RenameToAnUnknownPathMovesTheRows) {
  ASSERT_TRUE(sources->addCatalog(at("Plain"), kQVExploreCatalogPreviewPolicyMinimal));
  // The directory is renamed on disk first, so the old path now exists only in the catalogue when
  // renameCatalog is called.
  ASSERT_TRUE(QDir(fDir->path()).rename("Plain", "Renamed"));
  EXPECT_TRUE(sources->renameCatalog(at("Plain"), at("Renamed")));
  EXPECT_EQ(sources->getCatalogGivenPath(at("Renamed")).path(), at("Renamed").path());
}

// "Drives" lists home first, then the volumes of the rule, named for people.
TEST_F(AppSources, VolumesThroughTheRule) {
  const QString card = fDir->path() + "/media/CARD";
  ASSERT_TRUE(QDir(card).mkpath("."));
  // Replaces the empty list from SetUp. The path is captured by value because the source is called
  // later, when getVolumes asks for the volumes.
  QVStorageVolumes::setSource([card] {
    return QList<QVStorageVolume>{{"root", "/", "ext4", "/dev/sda2", true},
                                  {"CARD", card, "vfat", "/dev/sdb1", true},
                                  {"shm", "/dev/shm", "tmpfs", "tmpfs", true}};
  });
  std::vector<HMSourcesModel::VolumeSource*> volumes;
  sources->getVolumes(volumes);
  QStringList names;
  for (HMSourcesModel::VolumeSource* volume : volumes) {
    names << volume->displayName + "=" + volume->path.path();
    volume->Release();
  }
  // Of the three volumes only CARD is listed; "/" and the tmpfs one are left out, and Home is
  // added in front. The names are not sorted here, so the order is checked too.
  EXPECT_EQ(names, (QStringList{"Home=" + QVQtPathUtils::homeFolder(), "CARD=" + card}));
}

}  // namespace
