// Catalogue keys: every form reads back to an equal key; a form of another catalogue, of one
// run (version 1) or cut short reads as the invalid key; the look-up table of keys and paths.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QTemporaryDir>
#include <QUuid>

#include "QVExploreFolder.h"
#include "QVExploreKey.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

namespace {

// Gives the bytes that operator<< writes under the catalogue GUID set at that moment. A test can
// therefore make a form, set another GUID and read the same bytes back as another catalogue would.
QByteArray StreamForm(const QVExploreKey& key) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << key;
  return bytes;
}

// The key starts as (9, 9) rather than as the invalid default, so an invalid result shows that
// operator>> overwrote it and did not just leave it alone.
QVExploreKey FromStream(const QByteArray& bytes, QDataStream::Status* status = nullptr) {
  QDataStream in(bytes);
  QVExploreKey key(9, 9);
  in >> key;
  if (status) *status = in.status();
  return key;
}

// The GUID is set before any form is made and set back to null at the end, because it is static
// state shared with every other test in the process.
TEST(CatalogKeys, EveryFormRoundTrips) {
  QVExploreKey::setCatalogueGuid(QUuid::createUuid());
  // Covers the smallest id used here, the largest signed 64-bit id, a text id with a slash and a
  // letter outside ASCII, and a third origin.
  const QVExploreKey keys[] = {QVExploreKey(1, 1), QVExploreKey(1, 0x7fffffffffffffffLL),
                               QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("remote/é/42")),
                               QVExploreKey(3, 18)};
  for (const QVExploreKey& key : keys) {
    SCOPED_TRACE(key.show().toStdString());
    EXPECT_EQ(FromStream(StreamForm(key)), key);
    EXPECT_EQ(QVExploreKey::fromVariant(key.toVariant()), key);
    EXPECT_EQ(QVExploreKey::fromJson(key.toJsonObject()), key);
    EXPECT_EQ(QVariant::fromValue(key).value<QVExploreKey>(), key);
    EXPECT_TRUE(key.compare(key));
    // Equal keys must hash alike, or a copy of a key would miss its own entry in a QHash.
    EXPECT_EQ(qHash(key), qHash(QVExploreKey(key)));
  }
  EXPECT_TRUE(QVExploreKey(1, 2) < QVExploreKey(1, 3));
  QVExploreKey cleared(1, 2);
  cleared.clear();
  EXPECT_FALSE(cleared.isValid());
  QVExploreKey::setCatalogueGuid(QUuid());
}

// All forms are made under one GUID and read under another. The order matters: a form made after
// the second setCatalogueGuid would read back as valid.
TEST(CatalogKeys, FormsOfAnotherCatalogueOrRunReadAsInvalid) {
  QVExploreKey::setCatalogueGuid(QUuid::createUuid());
  const QVExploreKey key(1, 5);
  const QByteArray stream = StreamForm(key);
  const QVariant variant = key.toVariant();
  const QJsonObject json = key.toJsonObject();
  const QVExploreKey sync(QVExploreKey::kOriginSync, QStringLiteral("r1"));
  const QByteArray syncForm = StreamForm(sync);
  QVExploreKey::setCatalogueGuid(QUuid::createUuid());  // another catalogue is open now
  QDataStream::Status status;
  EXPECT_FALSE(FromStream(stream, &status).isValid());
  // A key of another catalogue is read to its end and only its value is dropped, so the status
  // stays Ok. A damaged form must fail the stream instead, as the table below checks.
  EXPECT_EQ(status, QDataStream::Ok);  // a list reading on is not stopped
  EXPECT_FALSE(QVExploreKey::fromVariant(variant).isValid());
  EXPECT_FALSE(QVExploreKey::fromJson(json).isValid());
  EXPECT_EQ(FromStream(syncForm), sync);  // sync keys name no item of a catalogue

  // Each row breaks a form in one way. The cut row is made under the GUID now set, so its
  // shortness is what refuses it. The last row swaps the two bytes of "r1" for two that are not
  // UTF-8, which leaves the length right and the text wrong.
  const struct {
    const char* what;
    QByteArray bytes;
    // True where the stream must go on after the invalid key, false where it must report an error.
    bool statusOk;
  } cases[] = {
      {"version 1", QByteArray("\x01\x01\x00\x00\x00\x00\x00\x00\x00\x05", 10), true},
      {"version 3", QByteArray("\x03\x01", 2) + stream.mid(2), false},
      {"cut short", StreamForm(QVExploreKey(1, 5)).left(20), false},
      {"sync text past the end", syncForm.left(syncForm.size() - 1), false},
      {"sync text not UTF-8", syncForm.left(syncForm.size() - 2) + QByteArray("\xff\xfe", 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(FromStream(c.bytes, &status).isValid());
    EXPECT_EQ(status == QDataStream::Ok, c.statusOk);
    // The same bytes handed over as a variant must be refused too, though a variant has no status
    // to tell why.
    EXPECT_FALSE(QVExploreKey::fromVariant(QVariant(c.bytes)).isValid());
  }
  // Origin 1 takes a number as its id, so the text "x" makes the object invalid.
  EXPECT_FALSE(QVExploreKey::fromJson(QJsonObject{{"v", 2}, {"origin", 1}, {"id", "x"}}).isValid());
  QVExploreKey::setCatalogueGuid(QUuid());
}

// Opens the shared service on a datastore in a temporary folder for each test. The service is one
// instance for the process, so TearDown must shut it down before the next test can open its own
// catalogue.
class CatalogLookups : public ::testing::Test {
 protected:
  // Also called in the middle of a test to start again: dir is a member and keeps its path, so the
  // second call opens the catalogue the first one made.
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    bool upgrade = false;
    ASSERT_EQ(QVExploreService::sharedInstance()->initialize(nullptr, &params, false, upgrade), 0);
  }
  void TearDown() override { QVExploreService::shutdown(); }
  QTemporaryDir dir;
};

TEST_F(CatalogLookups, KeysPathsGuidsAndTypes) {
  QVExploreService* service = QVExploreService::sharedInstance();
  // A photo, a folder, a file never catalogued, a removed photo.
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(dir.path() + "/photos/a.jpg"));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  const QVExploreKey photoKey = photo->key();
  ASSERT_TRUE(photoKey.isValid());
  auto* gone = new QVExplorePhoto();
  gone->setPath(QVQtPath(dir.path() + "/photos/gone.jpg"));
  // A removed photo keeps its row, key and path, but readCopy returns it only when asked with
  // kReadRemoved.
  gone->setRemoved(true);
  ASSERT_EQ(service->update(gone, 0, "test"), 0);
  // keyFromPath makes a row for a folder or a file that has none yet, which is where folderKey and
  // fileKey come from. For a.jpg it must find the photo's row and give its key again.
  QVExploreKey folderKey, fileKey, again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/photos", true), &folderKey), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/photos/new.tif"), &fileKey), 0);
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/photos/a.jpg"), &again), 0);
  EXPECT_EQ(again, photoKey);

  const struct {
    const char* what;
    QVExploreKey key;
    QString path;
    int32_t type;
    bool readable;         // readCopy with flags 0
    bool readableRemoved;  // with 0x80
  } rows[] = {
      {"photo", photoKey, dir.path() + "/photos/a.jpg", kExploreItemPhoto, true, true},
      {"folder", folderKey, dir.path() + "/photos", kExploreItemFolder, false, false},
      {"file", fileKey, dir.path() + "/photos/new.tif", kExploreItemFile, false, false},
      {"removed", gone->key(), dir.path() + "/photos/gone.jpg", kExploreItemPhoto, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    QVQtPath path;
    int32_t type = 0;
    ASSERT_EQ(service->pathFromKey(r.key, &path, &type), 0);
    EXPECT_EQ(path.path(), r.path);
    EXPECT_EQ(type, r.type);
    ASSERT_EQ(service->typeFromKey(r.key, &type), 0);
    EXPECT_EQ(type, r.type);
    QString guid;
    ASSERT_EQ(service->guidForKey(r.key, &guid), 0);
    // A GUID as text without braces: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(guid.size(), 36);
    QVExploreKey back;
    ASSERT_EQ(service->keyForGuid(guid, &back), 0);
    EXPECT_EQ(back, r.key);
    QVExploreBaseItem* item = nullptr;
    // Finding nothing to read is no error: the call returns 0 and the item stays null. An item
    // that is returned carries a reference, which the caller releases.
    ASSERT_EQ(service->readCopy(r.key, 0, &item), 0);
    EXPECT_EQ(item != nullptr, r.readable);
    if (item) item->Release();
    ASSERT_EQ(service->readCopy(r.key, QVExploreService::kReadRemoved, &item), 0);
    EXPECT_EQ(item != nullptr, r.readableRemoved);
    if (item) item->Release();
  }
  CBaseCore* none = nullptr;
  EXPECT_EQ(service->readPhotoCopy(fileKey, &none), 0);
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(service->isPhotoAnalog(fileKey));  // a photo file, not catalogued yet
  EXPECT_FALSE(service->isPhotoAnalog(folderKey));
  QVQtPath path;
  // 1 << 30 is 1073741824, far above any id this small catalogue has given out. An unknown or
  // invalid key gives 1016, while a path that is not absolute gives 1005.
  EXPECT_EQ(service->pathFromKey(QVExploreKey(1, 1 << 30), &path), 1016);
  EXPECT_EQ(service->pathFromKey(QVExploreKey(), &path), 1016);
  EXPECT_EQ(service->keyFromPath(QVQtPath("relative.jpg"), &again), 1005);

  // Asking for a held key makes no row: a path never asked for has none, one asked for its own.
  const struct {
    const char* what;
    QVQtPath path;
    QVExploreKey key;
  } held[] = {
      {"photo", QVQtPath(dir.path() + "/photos/a.jpg"), photoKey},
      {"folder", QVQtPath(dir.path() + "/photos", true), folderKey},
      {"file known by its path", QVQtPath(dir.path() + "/photos/new.tif"), fileKey},
      {"path never asked for", QVQtPath(dir.path() + "/photos/other.jpg"), QVExploreKey()},
      {"folder never asked for", QVQtPath(dir.path() + "/elsewhere", true), QVExploreKey()},
  };
  for (const auto& h : held) {
    // Starts as a valid key that belongs to none of the rows, so the two paths never asked for
    // pass only if the call writes the invalid key over it.
    QVExploreKey found(1, 77);
    EXPECT_EQ(service->heldKeyFromPath(h.path, &found), 0) << h.what;
    EXPECT_EQ(found, h.key) << h.what;
  }
  QVExploreKey none2;
  EXPECT_EQ(service->heldKeyFromPath(QVQtPath(dir.path() + "/photos/other.jpg"), &none2), 0);
  EXPECT_FALSE(none2.isValid());  // asked twice: still no row
  EXPECT_EQ(service->heldKeyFromPath(QVQtPath("relative.jpg"), &none2), 1005);

  // Keys outlive the run: the same ids after a restart, and the GUID of the catalogue in the form.
  const QByteArray form = StreamForm(photoKey);
  photo->Release();
  gone->Release();
  // A restart within the test. The form was taken before it, and reads back as photoKey only if
  // the reopened catalogue sets the same GUID and the photo kept its id.
  QVExploreService::shutdown();
  SetUp();
  EXPECT_EQ(FromStream(form), photoKey);
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/photos/a.jpg"), &again), 0);
  EXPECT_EQ(again, photoKey);
}

TEST_F(CatalogLookups, KeysOfManyPathsAreTheKeysOfEachAndMakeTheMissingRows) {
  QVExploreService* service = QVExploreService::sharedInstance();
  auto* photo = new QVExplorePhoto();
  photo->setPath(QVQtPath(dir.path() + "/photos/a.jpg"));
  ASSERT_EQ(service->update(photo, 0, "test"), 0);
  const QVExploreKey photoKey = photo->key();
  photo->Release();
  // A catalogued photo, a file and a folder never asked for, the same new file twice.
  const QList<QVQtPath> paths = {QVQtPath(dir.path() + "/photos/a.jpg"), QVQtPath(dir.path() + "/photos/b.xmp"),
                                 QVQtPath(dir.path() + "/photos/sub", true), QVQtPath(dir.path() + "/photos/b.xmp")};
  QList<QVExploreKey> keys;
  ASSERT_EQ(service->keysFromPaths(paths, &keys), 0);
  // Must hold before the list is indexed below, since keys[3] would otherwise reach past its end.
  ASSERT_EQ(keys.size(), paths.size());
  EXPECT_EQ(keys[0], photoKey);
  EXPECT_EQ(keys[1], keys[3]);  // one row for one path
  for (qsizetype i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i].path().toStdString());
    QVExploreKey held;
    // Asked before keyFromPath, which would make a missing row itself and so hide that
    // keysFromPaths had not.
    ASSERT_EQ(service->heldKeyFromPath(paths[i], &held), 0);
    EXPECT_TRUE(held.isValid());
    EXPECT_EQ(held, keys[i]);
    QVExploreKey single;
    ASSERT_EQ(service->keyFromPath(paths[i], &single), 0);
    EXPECT_EQ(single, keys[i]);
  }
  // One unusable path refuses the whole ask, and no row is made for the others.
  const QVQtPath never(dir.path() + "/photos/never.jpg");
  // The good path stands first, so a call that stored paths as it went would have made its row
  // before meeting the relative one. The list still holds four keys from before, so its being
  // empty afterwards shows that a refusal clears it.
  EXPECT_EQ(service->keysFromPaths({never, QVQtPath("relative.jpg")}, &keys), 1005);
  EXPECT_TRUE(keys.isEmpty());
  QVExploreKey none;
  ASSERT_EQ(service->heldKeyFromPath(never, &none), 0);
  EXPECT_FALSE(none.isValid());
  EXPECT_EQ(service->keysFromPaths({}, &keys), 0);
  EXPECT_TRUE(keys.isEmpty());
  EXPECT_EQ(service->keysFromPaths(paths, nullptr), 1005);
}

}  // namespace
