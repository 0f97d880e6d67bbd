// Catalogue writes: update, remove and updatePath stored and announced once committed (nothing
// for a job that rolled back), listeners removed while messages arrive, and reads going on
// during a large batch, a photo's details announced for its cell, and the roots on a volume that
// came or went.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"

#include "CatalogServiceTest.h"

namespace {

class Recorder : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    received += changes;
  }
  QList<_QVExploreServiceChange> take() {
    std::lock_guard<std::mutex> hold(lock);
    QList<_QVExploreServiceChange> out = received;
    received.clear();
    return out;
  }
  std::mutex lock;
  QList<_QVExploreServiceChange> received;
};

class CatalogWrites : public CatalogServiceTest {
 protected:
  QVExploreKey AddPhoto(const QString& name) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/p/" + name));
    EXPECT_EQ(service->update(photo, 0, "test"), 0);
    const QVExploreKey key = photo->key();
    photo->Release();
    return key;
  }
  // Waits (at most two seconds) until the recorder holds count changes.
  QList<_QVExploreServiceChange> Wait(Recorder* recorder, int count) {
    QList<_QVExploreServiceChange> all;
    for (int i = 0; i < 200 && all.size() < count; ++i) {
      all += recorder->take();
      if (all.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return all;
  }
};

TEST_F(CatalogWrites, ChangesAreStoredAndAnnouncedAfterTheirCommit) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  const QVExploreKey key = AddPhoto("a.jpg");
  CBaseCore* read = nullptr;
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  ASSERT_NE(photo, nullptr);
  {
    QVExploreItemLocker lock(photo);
    photo->setRating(4);
    photo->setLabel(2);
  }
  ASSERT_EQ(service->update(photo, 0, "menu"), 0);
  photo->Release();
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  EXPECT_EQ(dynamic_cast<QVExplorePhoto*>(read)->rating(), 4);
  EXPECT_EQ(dynamic_cast<QVExplorePhoto*>(read)->label(), 2);

  // A job that fails rolls back and announces nothing: a folder cannot take a photo's key.
  auto* folder = new QVExploreFolder();
  folder->setKey(key);
  folder->setPath(QVQtPath(dir.path() + "/p", true));
  EXPECT_EQ(service->update(folder, 0, "bad"), 1005);
  folder->Release();

  ASSERT_EQ(service->updatePath(QVQtPath(dir.path() + "/p/a.jpg"), QVQtPath(dir.path() + "/q/b.jpg"), "move"), 0);
  QVQtPath moved;
  ASSERT_EQ(service->pathFromKey(key, &moved), 0);
  EXPECT_EQ(moved.path(), dir.path() + "/q/b.jpg");
  ASSERT_EQ(service->remove(key, "gone"), 0);
  read->Release();
  ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
  EXPECT_EQ(read, nullptr);

  const QList<_QVExploreServiceChange> changes = Wait(recorder, 4);
  ASSERT_EQ(changes.size(), 4);
  const struct {
    int kind;
    uint32_t hints;
    const char* source;
  } expected[] = {{1, 0, "test"}, {2, 0x4, "menu"}, {2, 0x800, "move"}, {3, 0, "gone"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(changes[i].kind, expected[i].kind);
    EXPECT_EQ(changes[i].hints & expected[i].hints, expected[i].hints);
    EXPECT_EQ(changes[i].source, QString::fromLatin1(expected[i].source));
    EXPECT_EQ(changes[i].keys, QList<QVExploreKey>{key});
  }
  service->removeListener(recorder);
  recorder->Release();
}

// A photo written again: its details (dates, size, orientation, camera, lens) changed without its
// marks also announce a details change for its cell, and the photo's change carries the metadata
// hint; a write that changes nothing of them, or changes the marks too, or the marks alone, does not.
TEST_F(CatalogWrites, APhotosDetailsChangedAreAnnouncedForItsCell) {
  using Change = _QVExploreServiceChange;
  const QVExploreKey key = AddPhoto("details.jpg");
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  const struct Row {
    const char* what;
    std::function<void(QVExplorePhoto*)> change;
    int32_t options;
    bool details;
  } rows[] = {
      {"written as read", [](QVExplorePhoto*) {}, 0, false},
      {"a new capture date", [](QVExplorePhoto* p) { p->setCaptureDate(QDateTime::fromSecsSinceEpoch(1700000000)); }, 0,
       true},
      {"another camera", [](QVExplorePhoto* p) { p->setCamera("Field 9"); }, 0, true},
      {"turned", [](QVExplorePhoto* p) { p->setOrientation(6); }, 0, true},
      {"the same camera again", [](QVExplorePhoto* p) { p->setCamera("Field 9"); }, 0, false},
      {"another lens and a rating",
       [](QVExplorePhoto* p) {
         p->setLens("35 mm");
         p->setRating(3);
       },
       0, false},
      {"marks alone", [](QVExplorePhoto* p) { p->setLabel(2); }, QVExploreService::kUpdateMarksOnly, false},
  };
  for (const Row& row : rows) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(service->readPhotoCopy(key, &read), 0) << row.what;
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr) << row.what;
    {
      QVExploreItemLocker lock(photo);
      row.change(photo);
    }
    ASSERT_EQ(service->update(photo, row.options, "details test"), 0) << row.what;
    const QList<Change> changes = Wait(recorder, row.details ? 2 : 1);
    ASSERT_EQ(changes.size(), row.details ? 2 : 1) << row.what;
    EXPECT_EQ(changes[0].kind, Change::kChanged) << row.what;
    EXPECT_EQ((changes[0].hints & Change::kHintMetadata) != 0, row.details) << row.what;
    if (!row.details) continue;
    EXPECT_EQ(changes[1].kind, Change::kDetailsChanged) << row.what;
    EXPECT_EQ(changes[1].hints, uint32_t(Change::kHintDetails)) << row.what;
    EXPECT_EQ(changes[1].keys, QList<QVExploreKey>{key}) << row.what;
    EXPECT_EQ(changes[1].guid, changes[0].guid) << row.what;
    EXPECT_FALSE(changes[1].guid.isEmpty()) << row.what;
    EXPECT_EQ(changes[1].source, "details test") << row.what;
  }
  service->removeListener(recorder);
  recorder->Release();
}

// A volume's coming and going reaches the change listeners as one change per catalogued root on
// it (a root elsewhere, or a folder that is no root, is not named); a volume holding none
// announces nothing.
TEST_F(CatalogWrites, AVolumesComingAndGoingNameTheCataloguedRootsOnIt) {
  using Change = _QVExploreServiceChange;
  const QString volume = dir.path() + "/card";
  QList<QVExploreKey> made;
  for (const QString& folder : {volume + "/DCIM", volume + "/MISC", dir.path() + "/cardboard"}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(service->discoverFolder(QVQtPath(folder, true), &item), 0);
    made.append(item->key());
    item->Release();
  }
  // The second is no root any longer.
  QVExploreBaseItem* read = nullptr;
  ASSERT_EQ(service->readCopy(made[1], 0, &read), 0);
  auto* misc = dynamic_cast<QVExploreFolder*>(read);
  ASSERT_NE(misc, nullptr);
  {
    QVExploreItemLocker lock(misc);
    misc->setCatalogRoot(false);
  }
  EXPECT_EQ(service->update(misc, 0, "test"), 0);
  read->Release();
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  const struct Row {
    const char* what;
    QString path;
    bool online;
    int kind;
  } rows[] = {{"the card went", volume, false, Change::kVolumeOffline},
              {"the card came", volume + "/", true, Change::kVolumeOnline},
              {"a volume holding no root", dir.path() + "/elsewhere", true, 0}};
  int marker = 0;
  for (const Row& row : rows) {
    service->notifyDataSource(QVQtPath(row.path, true), row.online);
    // A marker written after it: once it is heard the notice's changes have come.
    AddPhoto(QStringLiteral("marker%1.jpg").arg(++marker));
    QList<Change> changes;
    for (int i = 0; i < 200 && std::none_of(changes.cbegin(), changes.cend(),
                                            [](const Change& c) { return c.kind == Change::kAdded; });
         ++i) {
      changes += recorder->take();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    changes.erase(
        std::remove_if(changes.begin(), changes.end(), [](const Change& c) { return c.kind == Change::kAdded; }),
        changes.end());
    if (!row.kind) {
      EXPECT_TRUE(changes.isEmpty()) << row.what;
      continue;
    }
    ASSERT_EQ(changes.size(), 1) << row.what;
    EXPECT_EQ(changes[0].kind, row.kind) << row.what;
    EXPECT_EQ(changes[0].itemType, kExploreItemFolder) << row.what;
    EXPECT_EQ(changes[0].keys, QList<QVExploreKey>{made[0]}) << row.what;
    EXPECT_FALSE(changes[0].guid.isEmpty()) << row.what;
  }
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(CatalogWrites, FolderRenameRewritesTheFoldersBelow) {
  const QVExploreKey photo = AddPhoto("deep/er/c.jpg");
  QVExploreKey folder;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p", true), &folder), 0);
  ASSERT_EQ(service->updatePath(QVQtPath(dir.path() + "/p", true), QVQtPath(dir.path() + "/r", true), "rename"), 0);
  QVQtPath path;
  ASSERT_EQ(service->pathFromKey(photo, &path), 0);
  EXPECT_EQ(path.path(), dir.path() + "/r/deep/er/c.jpg");
  QVExploreKey again;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/r/deep/er/c.jpg"), &again), 0);
  EXPECT_EQ(again, photo);
}

// Removes itself (and adds another) from inside its own message.
class SelfRemover : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>&) override {
    calls++;
    if (!removed.exchange(true)) {
      QVExploreService::sharedInstance()->removeListener(this);
      QVExploreService::sharedInstance()->addListener(other, 0);
    }
  }
  std::atomic<int> calls{0};
  std::atomic<bool> removed{false};
  QVExploreService::IListener* other = nullptr;
};

TEST_F(CatalogWrites, ListenersMayBeRemovedInsideTheirMessageOrWhileMessagesArrive) {
  auto* self = new SelfRemover();
  auto* after = new Recorder();
  self->other = after;
  service->addListener(self, 0);
  AddPhoto("x.jpg");
  for (int i = 0; i < 200 && !self->removed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  AddPhoto("y.jpg");
  EXPECT_EQ(Wait(after, 1).size(), 1);
  EXPECT_EQ(self->calls.load(), 1);
  service->removeListener(after);

  // Removal racing deliveries: once removeListener returns, no more calls.
  for (int round = 0; round < 20; ++round) {
    auto* racer = new Recorder();
    service->addListener(racer, 0);
    std::thread writer([&] { AddPhoto(QStringLiteral("r%1.jpg").arg(round)); });
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
    service->removeListener(racer);
    const int seen = int(racer->take().size());
    writer.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(racer->take().size(), 0) << round << " " << seen;
    racer->Release();
  }
  self->Release();
  after->Release();
}

TEST_F(CatalogWrites, ReadsGoOnDuringABulkBatch) {
  std::atomic<bool> done{false};
  std::thread bulk([&] {
    for (int i = 0; i < 500; ++i) {
      auto* photo = new QVExplorePhoto();
      photo->setPath(QVQtPath(dir.path() + QStringLiteral("/bulk/%1.jpg").arg(i)));
      EXPECT_EQ(service->update(photo, QVExploreService::kUpdateBackground | QVExploreService::kUpdateNoMessage, ""),
                0);
      photo->Release();
    }
    done = true;
  });
  const QVExploreKey key = AddPhoto("main.jpg");
  int reads = 0;
  while (!done) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
    ASSERT_NE(read, nullptr);
    read->Release();
    ++reads;
  }
  bulk.join();
  EXPECT_GT(reads, 0);
}

}  // namespace

namespace {

// A mark outside its range is refused by the service (1005), whoever asks, and the stored marks
// stay as they were; the ends of each range are taken.
TEST_F(CatalogWrites, MarksOutsideTheirRangesAreRefused) {
  const QVExploreKey key = AddPhoto("m.jpg");
  struct Row {
    int32_t rating, label, options, code;
  };
  const Row rows[] = {
      {2147483647, 0, 0, 1005},
      {6, 0, 0, 1005},
      {-2, 0, QVExploreService::kUpdateMarksOnly, 1005},
      {0, 99, QVExploreService::kUpdateMarksOnly, 1005},
      {0, 6, 0, 1005},
      {0, -1, 0, 1005},
      {-1, 5, QVExploreService::kUpdateMarksOnly, 0},
      {5, 0, 0, 0},
  };
  int32_t storedRating = 0, storedLabel = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "rating " << row.rating << " label " << row.label);
    CBaseCore* read = nullptr;
    ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr);
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(row.rating);
      photo->setLabel(row.label);
    }
    EXPECT_EQ(service->update(photo, row.options, "test"), row.code);
    photo->Release();
    if (row.code == 0) {
      storedRating = row.rating;
      storedLabel = row.label;
    }
    ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
    EXPECT_EQ(dynamic_cast<QVExplorePhoto*>(read)->rating(), storedRating);
    EXPECT_EQ(dynamic_cast<QVExplorePhoto*>(read)->label(), storedLabel);
    read->Release();
  }
  // The generated records' load takes the same ranges.
  QVExploreService::GeneratedPhoto generated;
  generated.path = dir.path() + "/g/a.jpg";
  generated.rating = 7;
  EXPECT_EQ(service->addGenerated({generated}, nullptr, nullptr), 1005);
}

}  // namespace

namespace {

// The rating the file's XMP packet holds, -9 when none.
int FileRating(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -9;
  const QByteArray data = file.readAll();
  const qsizetype at = data.indexOf("xmp:Rating>");
  const qsizetype end = at < 0 ? -1 : data.indexOf('<', at);
  return end < 0 ? -9 : data.mid(at + 11, end - at - 11).toInt();
}

// A write of marks into a file left undone (here: the file not writable when it was asked) is
// kept with the marks and finished by the next write of marks, on the callers' and the writer's
// threads as any other.
TEST_F(CatalogWrites, AWriteOfMarksLeftUndoneIsFinishedByTheNextOne) {
  QDir().mkpath(dir.path() + "/w");
  const QString first = dir.path() + "/w/one.jpg", second = dir.path() + "/w/two.jpg";
  QList<QVExploreKey> keys;
  for (const QString& path : {first, second}) {
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    ASSERT_TRUE(grey.save(path, "JPEG"));
    QVExploreKey key;
    ASSERT_EQ(service->catalogFileSync(QVQtPath(path), &key), 0);
    keys << key;
  }
  const auto mark = [this](const QVExploreKey& key, int rating) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    if (!photo) return -1;
    {
      QVExploreItemLocker lock(photo);
      photo->setRating(rating);
    }
    const int rc = service->update(photo, QVExploreService::kUpdateMarksOnly | QVExploreService::kUpdateWriteFile, "t");
    photo->Release();
    return rc;
  };
  ASSERT_TRUE(QFile::setPermissions(first, QFile::ReadOwner));
  EXPECT_EQ(mark(keys[0], 4), 1003);
  EXPECT_EQ(FileRating(first), -9);
  ASSERT_TRUE(QFile::setPermissions(first, QFile::ReadOwner | QFile::WriteOwner));
  std::thread other([&] { EXPECT_EQ(mark(keys[1], 2), 0); });
  other.join();
  EXPECT_EQ(FileRating(second), 2);
  EXPECT_EQ(FileRating(first), 4);
}

// Reads the folder's item afresh from the catalogue.
QVExploreFolder* ReadFolder(QVExploreService* service, const QVExploreKey& key) {
  QVExploreBaseItem* item = nullptr;
  EXPECT_EQ(service->readCopy(key, 0, &item), 0);
  auto* folder = dynamic_cast<QVExploreFolder*>(item);
  EXPECT_NE(folder, nullptr);
  return folder;
}

TEST_F(CatalogWrites, AFoldersPolicyCountsAndRootFlagsSurviveTheirStore) {
  // A folder discovered (as navigation makes one): catalogued, a root, counted by no one yet.
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/p"));
  QVExploreBaseItem* made = nullptr;
  ASSERT_EQ(service->discoverFolder(QVQtPath(dir.path() + "/p", true), &made), 0);
  const QVExploreKey key = made->key();
  made->Release();
  // Each row: what is done to the folder read afresh, then what the next read gives.
  struct Row {
    const char* what;
    std::function<void(QVExploreFolder*)> change;
    int policy, catalog, watch;
    bool root, watched;
  };
  const Row rows[] = {
      {"as made", [](QVExploreFolder*) {}, 0, 0, 0, true, false},
      {"a catalogue count under 0 stays 0", [](QVExploreFolder* f) { f->decrementCatalog(); }, 0, 0, 0, true, false},
      {"a watch count under 0 stays 0", [](QVExploreFolder* f) { f->decrementWatchCount(); }, 0, 0, 0, true, false},
      {"marked as a root with the Minimal policy",
       [](QVExploreFolder* f) {
         f->incrementCatalog();
         f->incrementWatchCount();
         f->setUserPreviewSizePolicy(kQVExploreCatalogPreviewPolicyMinimal);
         f->setCatalogRoot(true);
         f->setWatchedRoot(true);
       },
       1, 1, 1, true, true},
      {"marked twice",
       [](QVExploreFolder* f) {
         f->incrementCatalog();
         f->incrementWatchCount();
       },
       1, 2, 2, true, true},
      {"policy Medium", [](QVExploreFolder* f) { f->setUserPreviewSizePolicy(kQVExploreCatalogPreviewPolicyMedium); },
       2, 2, 2, true, true},
      {"policy Standard Sized",
       [](QVExploreFolder* f) { f->setUserPreviewSizePolicy(kQVExploreCatalogPreviewPolicyStandard); }, 3, 2, 2, true,
       true},
      {"unwatched, still a root",
       [](QVExploreFolder* f) {
         f->decrementWatchCount();
         f->decrementWatchCount();
         f->decrementWatchCount();
         f->setWatchedRoot(false);
       },
       3, 2, 0, true, false},
      {"unmarked three times: the policy stays",
       [](QVExploreFolder* f) {
         f->decrementCatalog();
         f->decrementCatalog();
         f->decrementCatalog();
         f->setCatalogRoot(false);
       },
       3, 0, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    QVExploreFolder* folder = ReadFolder(service, key);
    ASSERT_NE(folder, nullptr);
    {
      QVExploreItemLocker lock(folder);
      row.change(folder);
    }
    ASSERT_EQ(service->update(folder, 0, "test"), 0);
    folder->Release();
    folder = ReadFolder(service, key);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->userPreviewSizePolicy(), row.policy);
    EXPECT_EQ(folder->catalogCount(), row.catalog);
    EXPECT_EQ(folder->watchCount(), row.watch);
    EXPECT_EQ(folder->isCatalogRoot(), row.root);
    EXPECT_EQ(folder->isWatchedRoot(), row.watched);
    folder->Release();
  }
  // A change of the marks alone keeps the stored folder as it is.
  QVExploreFolder* folder = ReadFolder(service, key);
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(service->update(folder, QVExploreService::kUpdateMarksOnly, "test"), 0);
  folder->Release();
  folder = ReadFolder(service, key);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->userPreviewSizePolicy(), 3);
  folder->Release();
}

}  // namespace

namespace {

// The layers a save counted, as the catalogue gives them back; -1 when the photo does not read.
int StoredLayerCount(QVExploreService* service, const QVExploreKey& key) {
  CBaseCore* read = nullptr;
  if (service->readPhotoCopy(key, &read) != 0) return -1;
  QVRef<CBaseCore> held(read);
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo) return -1;
  QVExploreItemLocker lock(photo);
  return photo->layerCount();
}

}  // namespace

// A photo's edit bits written from a copy read before another write (a turn) change the bits
// alone: the turn's orientation and size stay as that write stored them.
TEST_F(CatalogWrites, AnEditBitsWriteLeavesTheRestOfThePhotoAsStored) {
  const QVExploreKey key = AddPhoto("turned.jpg");
  auto readPhoto = [&](QVRef<CBaseCore>& held) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    held = QVRef<CBaseCore>(read);
    return dynamic_cast<QVExplorePhoto*>(read);
  };
  QVRef<CBaseCore> staleHeld, turnHeld;
  QVExplorePhoto* stale = readPhoto(staleHeld);
  QVExplorePhoto* turn = readPhoto(turnHeld);
  ASSERT_TRUE(stale && turn);
  {
    QVExploreItemLocker lock(turn);
    turn->setOrientation(6);
    turn->setRating(4);
  }
  ASSERT_EQ(service->update(turn, 0, "turn"), 0);
  {
    QVExploreItemLocker lock(stale);
    stale->setNdeBits(0x8);
  }
  ASSERT_EQ(service->update(stale, QVExploreService::kUpdateEditBitsOnly, "EditBits"), 0);
  QVRef<CBaseCore> afterHeld;
  QVExplorePhoto* after = readPhoto(afterHeld);
  ASSERT_NE(after, nullptr);
  QVExploreItemLocker lock(after);
  EXPECT_EQ(after->ndeBits(), 0x8);
  EXPECT_EQ(int(after->orientation()), 6) << "the turn was undone by the stale copy";
  EXPECT_EQ(after->rating(), 4);
}

TEST_F(CatalogWrites, ALayerCountASaveRecordedIsKeptWhenThePhotoIsWrittenWithoutOne) {
  const QVExploreKey key = AddPhoto("layers.qvphoto");
  EXPECT_EQ(StoredLayerCount(service, key), 0) << "not known before a save counts them";
  // Each row: the count written with the photo (0: a write that does not know it), then the
  // count read back.
  const struct { int written, read; } rows[] = {{3, 3}, {0, 3}, {1, 1}, {0, 1}};
  for (const auto& row : rows) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> held(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr);
    {
      QVExploreItemLocker lock(photo);
      photo->setLayerCount(row.written);
      photo->setRating(row.written);  // a change the write must carry anyway
    }
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    EXPECT_EQ(StoredLayerCount(service, key), row.read) << "written " << row.written;
  }
}
