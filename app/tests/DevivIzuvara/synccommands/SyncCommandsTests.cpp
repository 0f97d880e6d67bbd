// The browse sync and publish commands over a real catalogue: items enrolled and queued by
// their type, the first failure stopping the run, photos never published, an album name
// already published refused (letter case counts) and unpublishing without that check.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "BRDevivIzuvaraPublishCmd.h"
#include "BRDevivIzuvaraSyncCmd.h"
#include "CatalogueSuite.h"
#include "QVDevivIzuvara.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVStandInResults.h"
#include "ZarvoMessageBox.h"

namespace {

// Runs the sync and publish commands against a real catalogue and the shared sync engine, then
// checks the engine's queue, its published albums and the items' stored sync state. SetUp
// catalogues a folder with one photo, adds an album named "Trip" and keeps their GUIDs for the
// tests; it then signs the engine in and empties its queue. Engine, forced results and message box
// responder are shared by the process, so TearDown puts them back before the next test. Boxes that
// a command raises are answered with their first button and collected in fBoxes.
class SyncCommands : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    QVExploreService* explore = QVExploreService::sharedInstance();
    ASSERT_TRUE(fPhotos.isValid());
    const QString photo = fPhotos.filePath("p.jpg");
    QImage image(16, 12, QImage::Format_RGB32);
    // A QImage made from a size alone holds undefined pixels, so it is filled before it is saved.
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(photo, "JPEG"));
    QVExploreBaseItem* folder = nullptr;
    ASSERT_EQ(explore->discoverFolder(QVQtPath(fPhotos.path(), true), &folder), 0);
    // Held for the rest of SetUp, also when a later assertion returns early.
    QVRef<QVExploreBaseItem> heldFolder(folder);
    fFolder = folder->guid();
    QVExploreKey key;
    ASSERT_EQ(explore->catalogFileSync(QVQtPath(photo), &key), 0);
    ASSERT_EQ(explore->guidForKey(key, &fPhoto), 0);
    fAlbum = MakeAlbum("Trip");

    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    engine->setEnabledForTesting(true);
    engine->setSyncActiveForTesting(true);
    engine->signIn(QStringLiteral("THIS-DEVICE"), {});
    engine->clearSyncQueueForTesting();
    // The responder captures this fixture, so it must be removed before the fixture goes, which
    // TearDown does. A box without buttons is answered with an empty string.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      fBoxes << box.title + " | " + box.text;
      return box.buttons.value(0);
    });
  }
  void TearDown() override {
    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    engine->signOut();
    engine->setEnabledForTesting(false);
    engine->setSyncActiveForTesting(false);
    engine->clearSyncQueueForTesting();
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
  }

  // The GUID is read before Release, after which the album may no longer be used. Two calls with
  // one name make two albums with different GUIDs, which the duplicate check relies on.
  static QString MakeAlbum(const QString& name) {
    auto* album = new QVExploreAlbum();
    album->setName(name);
    EXPECT_EQ(QVExploreService::sharedInstance()->update(album, 0, QStringLiteral("test")), 0);
    const QString guid = album->guid();
    album->Release();
    return guid;
  }
  // Reads the item from the catalogue anew, so a test sees the state that was stored. A failed
  // read is reported and gives an empty reference.
  static QVRef<QVExploreBaseItem> Read(const QString& guid) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(guid, 0, &item), 0);
    return QVRef<QVExploreBaseItem>(item);
  }

  QTemporaryDir fPhotos;
  QString fFolder, fPhoto, fAlbum;
  QStringList fBoxes;
};

TEST_F(SyncCommands, ItemsAreEnrolledAndQueuedByTheirType) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  BRDevivIzuvaraSyncCmd command;
  EXPECT_EQ(command.execute({}, nullptr), 0);
  EXPECT_TRUE(engine->syncQueueForTesting().isEmpty());

  EXPECT_EQ(command.execute({fFolder, fPhoto, fAlbum}, nullptr), 0);
  // The queue keeps the order of the given GUIDs. Folder and album both become "container"
  // entries, while the photo becomes an "item" entry with three more values.
  EXPECT_EQ(engine->syncQueueForTesting(),
            QStringList({"container " + fFolder, "item " + fPhoto + " 1 1 80", "container " + fAlbum}));
  for (const QString& guid : {fFolder, fPhoto, fAlbum}) {
    QVRef<QVExploreBaseItem> item = Read(guid);
    ASSERT_TRUE(item) << guid.toStdString();
    EXPECT_EQ(item->syncState(), 4);
  }
}

TEST_F(SyncCommands, TheFirstFailureStopsTheRun) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  // The folder goes in as a container and does not meet this forced result; the photo, second in
  // the list, does.
  QVStandInResults::force(QStringLiteral("QVDevivIzuvara::syncItem"), 1073);
  BRDevivIzuvaraSyncCmd command;
  EXPECT_EQ(command.syncAll({fFolder, fPhoto, fAlbum}), 1073);
  // What was done before the failure stays: the folder keeps its queue entry and its state, with
  // no rollback.
  EXPECT_EQ(engine->syncQueueForTesting(), QStringList({"container " + fFolder}));
  EXPECT_EQ(Read(fFolder)->syncState(), 4);
  EXPECT_NE(Read(fAlbum)->syncState(), 4);  // after the failure: untouched
  // A GUID the catalogue cannot read stops the run the same way.
  QVStandInResults::clear();
  EXPECT_NE(command.syncAll({QStringLiteral("not a guid"), fAlbum}), 0);
  EXPECT_NE(Read(fAlbum)->syncState(), 4);
}

TEST_F(SyncCommands, PublishingFoldersAndAlbums) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  // Both exist before anything is published. The preflight of fAlbum still passes, so the name
  // check compares with published albums and not with the whole catalogue.
  const QString sameName = MakeAlbum("Trip");
  const QString otherCase = MakeAlbum("trip");

  // A photo is never published, and makes no call.
  BRDevivIzuvaraPublishCmd photo(fPhoto);
  EXPECT_EQ(photo.preflight(nullptr), 0);
  EXPECT_EQ(photo.execute(true, nullptr), 0);
  EXPECT_TRUE(engine->publishedAlbums().isEmpty());

  BRDevivIzuvaraPublishCmd album(fAlbum, 2);
  ASSERT_EQ(album.preflight(nullptr), 0);
  ASSERT_EQ(album.execute(true, nullptr), 0);
  // The value held for a published album is the command's second argument, here 2.
  EXPECT_EQ(engine->publishedAlbums().value(fAlbum), 2);
  // Publishing it again is no duplicate of itself.
  EXPECT_EQ(album.preflight(nullptr), 0);

  BRDevivIzuvaraPublishCmd duplicate(sameName);
  EXPECT_EQ(duplicate.preflight(nullptr), 1057);
  EXPECT_EQ(fBoxes, QStringList{"Duplicate Album Name | This album cannot be published because there is already an "
                                "album with that name."});
  EXPECT_FALSE(engine->publishedAlbums().contains(sameName));

  BRDevivIzuvaraPublishCmd lowerCase(otherCase);
  EXPECT_EQ(lowerCase.preflight(nullptr), 0);
  EXPECT_EQ(lowerCase.publishSync(true), 0);

  BRDevivIzuvaraPublishCmd folder(fFolder);
  EXPECT_EQ(folder.publishSync(true), 0);
  EXPECT_TRUE(engine->publishedAlbums().contains(fFolder));

  // Unpublishing makes no name check.
  fBoxes.clear();
  EXPECT_EQ(album.execute(false, nullptr), 0);
  EXPECT_FALSE(engine->publishedAlbums().contains(fAlbum));
  EXPECT_TRUE(fBoxes.isEmpty());

  // Signed out, the service's refusal comes back.
  engine->signOut();
  EXPECT_EQ(album.publishSync(true), 1025);
}

}  // namespace
