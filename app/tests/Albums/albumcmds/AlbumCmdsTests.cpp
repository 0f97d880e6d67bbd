// The album commands over a real catalogue, each run without a browse module (redo called as the
// undo stack would): adding 200 photos and undoing it, files added (folders and links to no file
// skipped), deleting an album that holds a sub-album and 1,000 photos and undoing it, moving an
// album (never into itself), renaming, colour labels, and the missing-file check of an album.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <memory>
#include <utility>

#include "AlbumsTestSupport.h"
#include "BRUndoCmdAddToAlbum.h"
#include "BRUndoCmdAlbumLabel.h"
#include "BRUndoCmdCreateAlbum.h"
#include "BRUndoCmdDeleteAlbum.h"
#include "BRUndoCmdDeleteFromAlbum.h"
#include "BRUndoCmdMoveAlbum.h"
#include "BRUndoCmdRenameAlbum.h"
#include "BRVerifyAlbumCmd.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "ZarvoMessageBox.h"

namespace {

// Answers message boxes by itself, makes photos and albums through the catalogue service, and
// reads albums back as plain values. The tests judge a command by what the catalogue then holds as
// well as by what the command reports, usually as redo, read, undo, read.
class AlbumCmds : public apptest::AlbumsSuite {
 protected:
  void SetUp() override {
    // A failure in the base set-up ends this one too, so no responder is installed over a
    // half-made fixture.
    ASSERT_NO_FATAL_FAILURE(AlbumsSuite::SetUp());
    // No box waits for a click: the user's answer is yes.
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      // Noted before the answer is chosen, so the length of the list is the number of boxes shown.
      asked << box.text;
      for (const QString& button : box.buttons)
        if (button.contains(QLatin1String("Yes"))) return button;
      // value(0) gives an empty string for a box without buttons, where at(0) would be out of
      // range.
      return box.buttons.value(0);
    });
  }
  // The responder captures this fixture, so it has to be taken out before the fixture is
  // destroyed.
  void TearDown() override { ZarvoMessageBox::setResponder({}); }
  // Makes count photos whose keys come back through the out parameter. Photos("add", 200) names
  // add0.jpg to add199.jpg in the folder gen; the prefix keeps the names of separate calls apart.
  QList<QVExploreKey> Photos(const QString& prefix, int count) {
    QList<QVExploreKey> keys;
    QList<QVExploreService::GeneratedPhoto> photos;
    for (int i = 0; i < count; ++i) {
      QVExploreService::GeneratedPhoto photo;
      photo.path = sDir->path() + "/gen/" + prefix + QString::number(i) + ".jpg";
      photos.append(photo);
    }
    EXPECT_EQ(service->addGenerated(photos, {}, &keys), 0);
    return keys;
  }
  QVExploreKey Album(const QString& name, const QVExploreKey& parent = {}, const QList<QVExploreKey>& members = {}) {
    return MakeAlbum(name, parent, members);
  }
  // The album as read now: members, name, parent, label; exists false when it is gone.
  struct Read {
    bool exists = false;
    QList<QVExploreKey> members;
    QString name;
    QVExploreKey parent;
    int32_t label = 0;
  };
  // A deleted album is no error here: the service still answers 0, and the result keeps exists
  // false because no album came back. Each call reads afresh, so a value held from before a
  // command does not change with it.
  Read ReadAlbum(const QVExploreKey& key) {
    Read read;
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readAlbumCopy(key, &item), 0);
    // The cast gives null both for a null item and for one that is no album, so one test covers
    // both.
    if (auto* album = dynamic_cast<QVExploreAlbum*>(item)) {
      // The fields are copied under one lock so that they belong together. The block ends the
      // locker before the Release below, which may destroy the item.
      QVExploreItemLocker lock(album);
      read = {true, album->childKeys(), album->name(), album->parentKey(), album->label()};
    }
    if (item) item->Release();
    return read;
  }
  // Drops order and repeats, for comparisons where the order of members does not matter. A photo
  // listed twice would pass here, so a count has to be checked on the list itself.
  static QSet<QVExploreKey> Set(const QList<QVExploreKey>& keys) { return {keys.begin(), keys.end()}; }
  QStringList asked;
};

TEST_F(AlbumCmds, AddingTwoHundredPhotosAndUndoingIt) {
  const QList<QVExploreKey> photos = Photos("add", 200);
  const QVExploreKey held = photos.first();
  const QVExploreKey album = Album("Two hundred", {}, {held});
  QList<QVExploreKey> withFolder = photos;
  QVExploreKey folder;
  ASSERT_EQ(service->keyFromPath(QVQtPath(sDir->path() + "/gen", true), &folder), 0);
  withFolder.append(folder);  // not a photo: skipped
  // 201 keys go in: 200 photos and the folder. Without the folder and the photo already held, 199
  // are left to add.
  BRUndoCmdAddToAlbum add(nullptr, album, withFolder);
  // Starts false, so the check below proves that preflight itself gave leave; its result of 0
  // alone does not say so.
  bool proceed = false;
  ASSERT_EQ(add.preflight(proceed), 0);
  ASSERT_TRUE(proceed);
  add.redo();
  ASSERT_EQ(add.result(), 0);
  EXPECT_EQ(add.addedCount(), 199);  // one was there already
  EXPECT_EQ(Set(ReadAlbum(album).members), Set(photos));
  add.undo();
  ASSERT_EQ(add.result(), 0);
  // Undo takes out what the command added; the photo the album held before stays.
  EXPECT_EQ(ReadAlbum(album).members, QList<QVExploreKey>{held});
  add.redo();
  // The count is that of the last run, not a running total: 199 again, not 398.
  EXPECT_EQ(add.addedCount(), 199);
  EXPECT_EQ(ReadAlbum(album).members.size(), 200);
}

TEST_F(AlbumCmds, FilesAreCataloguedAndAddedFoldersAndDanglingLinksAreNot) {
  const QString folder = sDir->path() + "/dropped";
  ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
  for (const char* name : {"a.jpg", "b.jpg"}) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(folder + "/" + name, "JPEG"));
  }
  ASSERT_TRUE(QFile::link(folder + "/b.jpg", folder + "/link.jpg"));
  // The target was never made, so the link exists while the file it names does not.
  ASSERT_TRUE(QFile::link(folder + "/none.jpg", folder + "/dangling.jpg"));
  const QVExploreKey album = Album("Dropped");
  // Of the four paths two can become members: a.jpg, and b.jpg by way of its link. The folder and
  // the dangling link fall out.
  BRUndoCmdAddToAlbum add(nullptr, album,
                          QList<QVQtPath>{QVQtPath(folder + "/a.jpg"), QVQtPath(folder + "/inner", true),
                                          QVQtPath(folder + "/link.jpg"), QVQtPath(folder + "/dangling.jpg")});
  bool proceed = false;
  ASSERT_EQ(add.preflight(proceed), 0);
  ASSERT_TRUE(proceed) << asked.join(" | ").toStdString() << " keys " << add.keys().size();
  add.redo();
  ASSERT_EQ(add.result(), 0);
  QStringList paths;
  // Members are turned back into paths because the file name shows whether the link was followed:
  // b.jpg, not link.jpg.
  for (const QVExploreKey& key : ReadAlbum(album).members) {
    QVQtPath path;
    ASSERT_EQ(service->pathFromKey(key, &path), 0);
    paths << path.filename();
  }
  paths.sort();
  // The link stands for its target; the files outside the catalogue were added after one question.
  EXPECT_EQ(paths, (QStringList{"a.jpg", "b.jpg"}));
  EXPECT_EQ(asked.size(), 1);
}

TEST_F(AlbumCmds, DeletingAnAlbumWithASubAlbumAndAThousandPhotosIsUndoneWhole) {
  const QList<QVExploreKey> photos = Photos("del", 1000);
  const QVExploreKey parent = Album("Parent");
  const QVExploreKey outer = Album("Outer", parent, photos);
  // These ten photos are in both albums, so undo has to restore two separate member lists and not
  // just one set of photos.
  const QVExploreKey inner = Album("Inner", outer, photos.mid(0, 10));
  {
    // Any label but 0 will do: 0 is what a new album has, so a label lost in the undo would go
    // unnoticed with it.
    BRUndoCmdAlbumLabel label(outer, 4);
    label.redo();
  }
  BRUndoCmdDeleteAlbum remove(nullptr, outer);
  ASSERT_TRUE(remove.preflight());
  // The album itself comes first, then the one inside it.
  EXPECT_EQ(remove.recordKeys(), (QList<QVExploreKey>{outer, inner}));
  // The second round shows that undo leaves the command fit to run again, with the albums back
  // under the same keys.
  for (int cycle = 0; cycle < 2; ++cycle) {
    remove.redo();
    ASSERT_EQ(remove.result(), 0);
    EXPECT_FALSE(ReadAlbum(outer).exists);
    EXPECT_FALSE(ReadAlbum(inner).exists);
    EXPECT_TRUE(ReadAlbum(parent).exists);
    remove.undo();
    ASSERT_EQ(remove.result(), 0);
    const Read back = ReadAlbum(outer);
    ASSERT_TRUE(back.exists);
    EXPECT_EQ(Set(back.members), Set(photos));
    EXPECT_EQ(back.parent, parent);
    EXPECT_EQ(back.label, 4);
    const Read innerBack = ReadAlbum(inner);
    ASSERT_TRUE(innerBack.exists);
    EXPECT_EQ(Set(innerBack.members), Set(photos.mid(0, 10)));
    EXPECT_EQ(innerBack.parent, outer);
  }
  // An album that is gone cannot be deleted: nothing to do.
  BRUndoCmdDeleteAlbum gone(nullptr, QVExploreKey(QVExploreService::kKeyOrigin, 987654321));
  EXPECT_FALSE(gone.preflight());
}

TEST_F(AlbumCmds, MovingAnAlbumAndBackNeverIntoItself) {
  const QVExploreKey a = Album("A");
  const QVExploreKey b = Album("B");
  const QVExploreKey c = Album("C", a);
  BRUndoCmdMoveAlbum move(nullptr, b, {c});
  ASSERT_TRUE(move.preflight());
  for (int cycle = 0; cycle < 2; ++cycle) {
    move.redo();
    ASSERT_EQ(move.result(), 0);
    EXPECT_EQ(ReadAlbum(c).parent, b);
    move.undo();
    ASSERT_EQ(move.result(), 0);
    EXPECT_EQ(ReadAlbum(c).parent, a);  // where it lay before the first move
  }
  struct Case {
    const char* what;
    QVExploreKey target;
    QVExploreKey album;
    QVExploreKey parentAfter;
  };
  // The order matters, as the cases share their albums. C still lies in A for the second case;
  // were it moved to the top level first, putting A into C would be an ordinary move.
  const Case cases[] = {{"onto itself", a, a, QVExploreKey()},
                        {"into its own sub-album", c, a, QVExploreKey()},
                        {"to the top level", QVExploreKey(), c, QVExploreKey()}};
  for (const Case& k : cases) {
    BRUndoCmdMoveAlbum one(nullptr, k.target, {k.album});
    // Preflight passes for the refused moves as well. The refusal shows in redo, which leaves the
    // parent as it was.
    ASSERT_TRUE(one.preflight()) << k.what;
    one.redo();
    EXPECT_EQ(ReadAlbum(k.album).parent, k.parentAfter) << k.what;
  }
  // An invalid key means the top level, but a valid key that names no album is no target, and
  // preflight says so.
  BRUndoCmdMoveAlbum toNothing(nullptr, QVExploreKey(QVExploreService::kKeyOrigin, 987654321), {a});
  EXPECT_FALSE(toNothing.preflight());
}

TEST_F(AlbumCmds, RenamingAndLabellingAreUndone) {
  const QVExploreKey album = Album("First");
  BRUndoCmdRenameAlbum rename(nullptr, album);
  rename.setNewName("Second");
  for (int cycle = 0; cycle < 2; ++cycle) {
    rename.redo();
    EXPECT_EQ(ReadAlbum(album).name, "Second");
    rename.undo();
    EXPECT_EQ(ReadAlbum(album).name, "First");
  }
  BRUndoCmdAlbumLabel label(album, 2);
  label.redo();
  EXPECT_EQ(ReadAlbum(album).label, 2);
  label.undo();
  EXPECT_EQ(ReadAlbum(album).label, 0);
  // A rename of an album deleted meanwhile changes nothing.
  ASSERT_EQ(service->remove(album, "test"), 0);
  // Made after the removal, so the command finds no album from the start. It reports 0, and the
  // read below shows that the rename did not bring the album back.
  BRUndoCmdRenameAlbum late(nullptr, album);
  late.setNewName("Third");
  late.redo();
  EXPECT_EQ(late.result(), 0);
  EXPECT_FALSE(ReadAlbum(album).exists);
}

TEST_F(AlbumCmds, CreatingAnAlbumInsideAnotherFilledWithPhotos) {
  const QList<QVExploreKey> photos = Photos("make", 3);
  const QVExploreKey parent = Album("Holder");
  BRUndoCmdCreateAlbum create(nullptr);
  BRAlbumParams params;
  params.name = "Made";
  params.parentKey = parent;
  params.addSelected = true;
  QList<QVPhotoLocation*> locations;
  for (const QVExploreKey& key : photos) locations.append(new QVPhotoLocation(key, QVQtPath(), false));
  // Here create does the work, not redo; the key of the new album is known once it returns.
  ASSERT_EQ(create.create(params, locations), 0);
  // The list holds bare pointers, so the test's own references are given up after create has used
  // them.
  for (QVPhotoLocation* location : locations) location->Release();
  const Read made = ReadAlbum(create.albumKey());
  ASSERT_TRUE(made.exists);
  EXPECT_EQ(made.name, "Made");
  EXPECT_EQ(made.parent, parent);
  EXPECT_EQ(Set(made.members), Set(photos));
  create.undo();
  // Undo clears the key as well, so the command no longer names an album that is gone.
  EXPECT_FALSE(create.albumKey().isValid());
  // Inside an album that is gone: 1016, nothing made.
  BRUndoCmdCreateAlbum orphan(nullptr);
  params.parentKey = QVExploreKey(QVExploreService::kKeyOrigin, 987654321);
  EXPECT_EQ(orphan.create(params, {}), 1016);
  EXPECT_FALSE(orphan.albumKey().isValid());
}

TEST_F(AlbumCmds, TheCheckMarksAMissingFileAndClearsTheMarkWhenItReturns) {
  const QString folder = sDir->path() + "/verify";
  ASSERT_TRUE(QDir().mkpath(folder));
  QList<QVExploreKey> keys;
  for (const char* name : {"here.jpg", "gone.jpg"}) {
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte is enough: the check is about whether the file is there, not whether it is an
    // image.
    file.write("x");
    file.close();
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(folder + "/" + name));
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    // Read after the update, which enters the photo in the catalogue.
    keys.append(photo->key());
    photo->Release();
  }
  const QVExploreKey album = Album("Checked", {}, keys);
  // Reads a new copy at each call, because the mark is kept in the catalogue and an older copy
  // would not show a change.
  const auto exists = [&](const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readCopy(key, 0, &item), 0);
    const bool there = item && item->exists();
    if (item) item->Release();
    return there;
  };
  // The file goes from its catalogued path without the catalogue being told, which is what the
  // check has to find out.
  ASSERT_TRUE(QFile::rename(folder + "/gone.jpg", folder + "/away.jpg"));
  {
    BRVerifyAlbumCmd verify(album, nullptr);
    ASSERT_EQ(verify.readNoProgress(), 0);
    // Counts photos whose mark changed, not photos looked at: two are in the album, and one has
    // gone.
    EXPECT_EQ(verify.changed(), 1);
  }
  EXPECT_TRUE(exists(keys[0]));
  EXPECT_FALSE(exists(keys[1]));
  EXPECT_EQ(ReadAlbum(album).members, keys);  // nothing removed
  ASSERT_TRUE(QFile::rename(folder + "/away.jpg", folder + "/gone.jpg"));
  {
    BRVerifyAlbumCmd verify(album, nullptr);
    ASSERT_EQ(verify.read(), 0);  // under the progress window this time
    EXPECT_EQ(verify.changed(), 1);
  }
  EXPECT_TRUE(exists(keys[1]));
  // An empty album reads nothing.
  BRVerifyAlbumCmd empty(Album("Empty"), nullptr);
  EXPECT_EQ(empty.readNoProgress(), 0);
  EXPECT_EQ(empty.changed(), 0);
}

// Photos taken out of an album leave the albums inside it too; undo puts each back only where it
// was (a photo of the album that the sub-album never held does not join it).
TEST_F(AlbumCmds, RemovingPhotosLeavesTheSubAlbumsAndUndoPutsThemBackWhereTheyWere) {
  const QList<QVExploreKey> photos = Photos("rm", 4);
  const QVExploreKey top = Album("Top", {}, {photos[0], photos[1], photos[2]});
  const QVExploreKey inner = Album("Inner", top, {photos[1], photos[3]});
  const QVExploreKey other = Album("Other", {}, {photos[1]});
  // Top holds photos 0 and 1 of these three, Inner holds 1 and 3. Top keeps photo 2 and Inner ends
  // empty.
  BRUndoCmdDeleteFromAlbum remove(nullptr, top, {photos[0], photos[1], photos[3]});
  remove.redo();
  ASSERT_EQ(remove.result(), 0);
  EXPECT_EQ(ReadAlbum(top).members, (QList<QVExploreKey>{photos[2]}));
  EXPECT_TRUE(ReadAlbum(inner).members.isEmpty());
  EXPECT_EQ(ReadAlbum(other).members, (QList<QVExploreKey>{photos[1]})) << "an album outside is left alone";
  // The command records what it took per album. Photo 3 is not listed under Top, which never held
  // it, so undo has no cause to put it there.
  EXPECT_EQ(remove.removed().value(top), (QList<QVExploreKey>{photos[0], photos[1]}));
  remove.undo();
  ASSERT_EQ(remove.result(), 0);
  QList<QVExploreKey> topNow = ReadAlbum(top).members, innerNow = ReadAlbum(inner).members;
  // Undo need not restore the order of members, so both sides are compared in key order; the
  // photos' keys rise in the order they were made.
  std::sort(topNow.begin(), topNow.end());
  std::sort(innerNow.begin(), innerNow.end());
  EXPECT_EQ(topNow, (QList<QVExploreKey>{photos[0], photos[1], photos[2]}));
  EXPECT_EQ(innerNow, (QList<QVExploreKey>{photos[1], photos[3]}));
  // An album gone meanwhile: nothing to take out, no failure.
  ASSERT_EQ(service->remove(other, "test"), 0);
  BRUndoCmdDeleteFromAlbum gone(nullptr, other, {photos[1]});
  gone.redo();
  EXPECT_EQ(gone.result(), 0);
  EXPECT_TRUE(gone.removed().isEmpty());
}

// The catalogue names the albums that hold a photo (set-aside ones not); the every-album form
// takes the photos out of each of them, and undo puts each back where it was.
TEST_F(AlbumCmds, RemovingFromEveryAlbumTakesThePhotosOutOfEachAndUndoPutsThemBack) {
  const QList<QVExploreKey> photos = Photos("all", 3);
  const QVExploreKey beach = Album("Beach", {}, {photos[0], photos[1], photos[2]});
  const QVExploreKey inner = Album("Inner", beach, {photos[0]});
  const QVExploreKey alps = Album("Alps", {}, {photos[0], photos[2]});
  const QVExploreKey gone = Album("Gone", {}, {photos[0]});
  ASSERT_EQ(service->remove(gone, "test"), 0);  // set aside
  QList<QVExploreKey> holding;
  ASSERT_EQ(service->albumsOf(photos[0], &holding), 0);
  EXPECT_EQ(holding, (QList<QVExploreKey>{alps, beach, inner}));  // by name, "Gone" left out
  ASSERT_EQ(service->albumsOf(photos[1], &holding), 0);
  EXPECT_EQ(holding, (QList<QVExploreKey>{beach}));
  EXPECT_EQ(service->albumsOf(QVExploreKey(), &holding), 1016);

  // No album is named, so the command finds the albums itself. Photo 0 leaves all three, photo 2
  // leaves Beach and Alps, and photo 1 stays in Beach.
  BRUndoCmdDeleteFromAlbum remove(nullptr, {photos[0], photos[2]});
  remove.redo();
  ASSERT_EQ(remove.result(), 0);
  EXPECT_EQ(ReadAlbum(beach).members, (QList<QVExploreKey>{photos[1]}));
  EXPECT_TRUE(ReadAlbum(inner).members.isEmpty());
  EXPECT_TRUE(ReadAlbum(alps).members.isEmpty());
  ASSERT_EQ(service->albumsOf(photos[0], &holding), 0);
  EXPECT_TRUE(holding.isEmpty());
  remove.undo();
  ASSERT_EQ(remove.result(), 0);
  // Each album is checked against its own list: Inner gets back photo 0 but not photo 2, though
  // both were removed by the same command.
  for (const auto& [album, members] : {std::pair{beach, QList<QVExploreKey>{photos[0], photos[1], photos[2]}},
                                       std::pair{inner, QList<QVExploreKey>{photos[0]}},
                                       std::pair{alps, QList<QVExploreKey>{photos[0], photos[2]}}}) {
    QList<QVExploreKey> now = ReadAlbum(album).members;
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, members);
  }
}

}  // namespace
