// A photo's sidecar conflict in the catalogue: announced with its hint when the photo's corrupt
// state becomes the conflict (not while it stays one), and settled by resolveSidecarConflict
// through the application's sidecar callback, which clears the mark unless the callback fails.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <mutex>
#include <thread>

#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

namespace {

// Runs the shared service on a catalogue in a temporary directory and checks how a sidecar
// conflict begins and ends. Photos are stored through update with a chosen corrupt state; the
// resulting changes reach a listener, which collects them under a lock until the test takes them.
// Resolving goes the other way, from the service into a callback set at initialize, whose answer
// the test picks and whose paths it records. Both cases walk a table of rows, and in the first
// each row starts from the state the previous one left.
class ConflictRecorder : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    received += changes;
  }
  // Empties the store as it hands it over, so a change is returned once and a later row does not
  // see it again.
  QList<_QVExploreServiceChange> take() {
    std::lock_guard<std::mutex> hold(lock);
    QList<_QVExploreServiceChange> out = received;
    received.clear();
    return out;
  }
  std::mutex lock;
  QList<_QVExploreServiceChange> received;
};

class SidecarConflicts : public ::testing::Test {
 protected:
  void SetUp() override {
    QVExploreParams params;
    params.set(QVExploreParams::kDatastoreLocation,
               QVariant::fromValue(QVQtPath(dir.path() + "/ExploreService", true)));
    // Sets changed to true even when the answer is an error, so the row answering 1016 shows that
    // a failed callback still ends in changed being false for the caller.
    params.fSidecarUpdateCallback = [this](const QString& path, bool& changed) {
      std::lock_guard<std::mutex> hold(lock);
      asked << path;
      changed = true;
      return answer;
    };
    bool upgrade = false;
    ASSERT_EQ(service->initialize(nullptr, &params, false, upgrade), 0);
  }
  void TearDown() override {
    // The service instance is shared by the cases, so it is shut down here before the next SetUp
    // initializes it on another directory.
    service->flushMessagesAndShutdownBus();
    QVExploreService::shutdown();
  }
  QVExploreKey addPhoto(const QString& name, int32_t corrupt) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/p/" + name));
    photo->setCorruptState(corrupt);
    EXPECT_EQ(service->update(photo, 0, "test"), 0);
    const QVExploreKey key = photo->key();
    photo->Release();
    return key;
  }
  int32_t corruptState(const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    // Holds the reference readPhotoCopy gave until the scope ends, also when the cast fails and -1
    // is returned.
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    return photo ? photo->corruptState() : -1;
  }
  void setCorruptState(const QVExploreKey& key, int32_t corrupt) {
    CBaseCore* read = nullptr;
    ASSERT_EQ(service->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    ASSERT_NE(photo, nullptr);
    {
      // The inner block ends the lock before update is called with the same item.
      QVExploreItemLocker hold(photo);
      photo->setCorruptState(corrupt);
    }
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
  }

  QTemporaryDir dir;
  QVExploreService* service = QVExploreService::sharedInstance();
  // Guards asked and answer, which both the callback and the test touch.
  std::mutex lock;
  QStringList asked;  // the paths the sidecar callback was asked about
  int answer = 0;     // what it answers
};

// Each row stores the photo's corrupt state anew; the hint comes with the change into the
// conflict only. A marker photo written after each row tells its batch has arrived.
TEST_F(SidecarConflicts, TheConflictIsAnnouncedWhenItBegins) {
  auto* recorder = new ConflictRecorder();
  service->addListener(recorder, 0);
  const QVExploreKey photo = addPhoto("a.jpg", 0);
  const QVExploreKey marker = addPhoto("marker.jpg", 0);
  const struct {
    const char* what;
    int32_t corrupt;
    bool hinted;
  } rows[] = {
      {"none to the conflict", 2, true},   {"the conflict kept", 2, false},
      {"the conflict settled", 0, false},  {"errors while processing", 3, false},
      {"errors to the conflict", 2, true}, {"the conflict to a corrupt file", 1, false},
  };
  int rating = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    setCorruptState(photo, row.corrupt);
    CBaseCore* read = nullptr;
    ASSERT_EQ(service->readPhotoCopy(marker, &read), 0);
    {
      QVRef<CBaseCore> owned(read);
      auto* item = dynamic_cast<QVExplorePhoto*>(read);
      {
        QVExploreItemLocker hold(item);
        // Gives 1, 2, 3, 4, 0, 1 over the six rows, so the marker's rating differs from the row
        // before and each write is a real change.
        item->setRating(++rating % 5);
      }
      ASSERT_EQ(service->update(item, 0, "marker"), 0);
    }
    QList<_QVExploreServiceChange> changes;
    const auto markerSeen = [&] {
      for (const _QVExploreServiceChange& change : changes)
        if (change.source == QStringLiteral("marker")) return true;
      return false;
    };
    // Polls for at most 3000 rounds of 10 ms, about 30 seconds, and stops as soon as the marker's
    // change is in.
    for (int i = 0; i < 3000 && !markerSeen(); ++i) {
      changes += recorder->take();
      if (!markerSeen()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(markerSeen());
    bool hinted = false;
    for (const _QVExploreServiceChange& change : changes)
      if (change.keys.contains(photo) && (change.hints & _QVExploreServiceChange::kHintSidecarConflict)) hinted = true;
    EXPECT_EQ(hinted, row.hinted);
  }
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(SidecarConflicts, ResolvingBringsTheSettingsFromTheSidecarAndClearsTheMark) {
  auto* folder = new QVExploreFolder();
  folder->setPath(QVQtPath(dir.path() + "/p", true));
  ASSERT_EQ(service->update(folder, 0, "test"), 0);
  const QVExploreKey folderKey = folder->key();
  folder->Release();
  // The corrupt column also picks the key: 0 or more stores a new photo in that state, while
  // negative values use a key that is no photo's.
  const struct {
    const char* what;
    int32_t corrupt;  // -1: the folder, -2: a key of no item
    int callback;     // the sidecar callback's answer
    int rc;
    bool asked;
    int32_t after;
    bool changed;
  } rows[] = {
      {"a conflict settled", 2, 0, 0, true, 0, true},
      {"a photo without a conflict", 0, 0, 0, false, 0, false},
      {"errors while processing are no conflict", 3, 0, 0, false, 3, false},
      {"the sidecar cannot be read: the mark stays", 2, 1016, 1016, true, 2, false},
      {"a folder", -1, 0, 1005, false, -1, false},
      {"a key of no item", -2, 0, 1016, false, -1, false},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const QString name = QStringLiteral("r%1.jpg").arg(n++);
    QVExploreKey key = folderKey;
    if (row.corrupt >= 0) key = addPhoto(name, row.corrupt);
    if (row.corrupt == -2) key = QVExploreKey(QVExploreService::kKeyOrigin, 999999);
    {
      std::lock_guard<std::mutex> hold(lock);
      // Cleared after addPhoto, so asked holds only the paths that resolving this row's key
      // brings.
      asked.clear();
      answer = row.callback;
    }
    // Starts as the opposite of the expected value, so the check passes only if the call writes
    // it, on its error returns too.
    bool changed = !row.changed;
    EXPECT_EQ(service->resolveSidecarConflict(key, &changed), row.rc);
    EXPECT_EQ(changed, row.changed);
    {
      std::lock_guard<std::mutex> hold(lock);
      EXPECT_EQ(asked, row.asked ? QStringList{dir.path() + "/p/" + name} : QStringList());
    }
    // Rows with -1 have no photo whose state could be read back.
    if (row.after >= 0) EXPECT_EQ(corruptState(key), row.after);
  }
}

}  // namespace
