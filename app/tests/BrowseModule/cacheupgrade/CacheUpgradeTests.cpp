// The preview caches' upgrade job over two caches holding references of a photo with current
// settings and of one without: after the run both hold only the second photo's references (and
// what other users hold of the first); a catalogue of photos without settings leaves both caches
// untouched; the stage value is set every hundred photos.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <mutex>

#include "BRUpgrade351.h"
#include "QVImageCache.h"
#include "QVPreviewSvcParams.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

// A progress object that notes each stage value set.
class RecordingProgress {
 public:
  // The raw `this` becomes the callback's context, so this object has to outlive any job that
  // still reports to the progress.
  RecordingProgress() {
    progress = QVProgressCreate();
    QVProgressSetCB(progress, &RecordingProgress::Callback, this);
  }
  ~RecordingProgress() { QVProgressRelease(progress); }
  // Hands out a copy taken under the lock, so a caller may read while a job is still reporting
  // stages.
  QList<int> values() {
    std::lock_guard<std::mutex> hold(lock);
    return fValues;
  }
  QVProgressRef progress = nullptr;

 private:
  // Runs on whichever thread sets the stage, hence the lock. The value is not an argument: it is
  // read back from the progress, and commands other than the stage update are passed over.
  static int Callback(QVProgressRef p, QVProgressCmdType command) {
    auto* self = static_cast<RecordingProgress*>(QVProgressGetContext(p));
    if (command == kQVProgressUpdateStage) {
      std::lock_guard<std::mutex> hold(self->lock);
      self->fValues.append(QVProgressGetStageValue(p));
    }
    return 0;
  }
  std::mutex lock;
  QList<int> fValues;
};

class CacheUpgrade : public editdocstest::ServicesTest {
 protected:
  // Each name gets its own directory and database under the temporary folder, so two caches of one
  // test share nothing. The list keeps the reference that TearDown releases; a test must not
  // release the returned cache itself. Kind 8, given its size here, is the kind the tests write
  // and look up.
  QVImageCache* Open(const QString& name) {
    QVImageCacheParams params(fDir.path() + "/" + name, fDir.path() + "/" + name + "/Previews.db", 0);
    params.setKindSize(8, QSize(160, 120));
    caches.append(new QVImageCache(params));
    return caches.last();
  }
  // The caches go before the services do. Jobs are locals of the test bodies, so none is left to
  // use a cache by now.
  void TearDown() override {
    for (QVImageCache* cache : caches) cache->Release();
    ServicesTest::TearDown();
  }
  static QString DiskKey(const QVExploreKey& key) { return QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key); }
  // The lookup hands over a reference to the record, which `held` gives back on return, after the
  // uuid has been read. A photo without settings leaves the record null and yields an empty
  // string.
  static QString SettingsUuid(const QString& guid) {
    QVNDPresetWrapper* record = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, record);
    QVRef<QVNDPresetWrapper> held(record);
    return record ? record->uuid() : QString();
  }
  QTemporaryDir fDir;
  QList<QVImageCache*> caches;
};

TEST_F(CacheUpgrade, OnlyTheReferencesOfPhotosWithSettingsGo) {
  const QVExploreKey edited = Photo(QStringLiteral("edited.jpg"));
  const QVExploreKey plain = Photo(QStringLiteral("plain.jpg"));
  StoreSettings(GuidOf(edited), MakeSettings({0.4f, 0, false}));
  // This uuid is the user name under which the edited photo's entries are written below, and so
  // the reference the run is expected to drop. Were it empty, the test could not tell that
  // reference from any other.
  const QString uuid = SettingsUuid(GuidOf(edited));
  ASSERT_FALSE(uuid.isEmpty());
  QImage picture(32, 24, QImage::Format_RGB888);
  picture.fill(Qt::gray);
  QVImageCache* first = Open(QStringLiteral("fast"));
  QVImageCache* second = Open(QStringLiteral("watched"));
  for (QVImageCache* cache : {first, second}) {
    ASSERT_TRUE(cache->isOpen());
    // The last argument names who holds the entry: the settings' uuid for the edited photo, a name
    // unrelated to any settings for the plain one.
    cache->write(DiskKey(edited), 8, picture, QString(), uuid);
    cache->write(DiskKey(plain), 8, picture, QString(), QStringLiteral("plain-user"));
    cache->sync();
    ASSERT_TRUE(cache->entryExists(DiskKey(edited), 8));
  }
  // The second cache's entry of the edited photo is held by another user too: it stays.
  second->buildCacheRef(DiskKey(edited), QStringLiteral("someone else"));
  // Declared before the job and so destroyed after it, which keeps the callback's context valid
  // for the job's whole life.
  RecordingProgress progress;
  BRUpgrade351 job(first, second);
  job.setProgress(progress.progress);
  job.start();
  ASSERT_TRUE(job.wait(60000));
  EXPECT_EQ(job.result(), 0);
  // Photos are counted, not references: the edited photo lost one in each of the two caches and
  // still counts once.
  EXPECT_EQ(job.updatedCount(), 1);
  EXPECT_FALSE(first->entryExists(DiskKey(edited), 8));
  EXPECT_TRUE(first->entryExists(DiskKey(plain), 8));
  EXPECT_TRUE(second->entryExists(DiskKey(edited), 8)) << "another user still holds it";
  EXPECT_TRUE(second->entryExists(DiskKey(plain), 8));
  // With fewer than a hundred photos the stage is set once, at the start.
  EXPECT_EQ(progress.values(), QList<int>{0});
}

TEST_F(CacheUpgrade, PhotosWithoutSettingsLeaveTheCachesAndTheStageMovesEveryHundred) {
  QList<QVExploreKey> keys;
  // Only catalogue entries are made, no picture files. 250 is chosen to pass two full hundreds and
  // stop short of the third.
  for (int i = 0; i < 250; ++i) {
    const QString path = photos + QStringLiteral("/n%1.jpg").arg(i);
    QVExploreService::sharedInstance()->addPhotoForTesting(QVQtPath(path));
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path), &key), 0);
    keys.append(key);
  }
  QImage picture(32, 24, QImage::Format_RGB888);
  picture.fill(Qt::gray);
  QVImageCache* cache = Open(QStringLiteral("only"));
  // Three entries are enough to show that nothing is dropped; the other 247 photos only move the
  // stage.
  for (int i = 0; i < 3; ++i) cache->write(DiskKey(keys[i]), 8, picture, QString(), QStringLiteral("user"));
  cache->sync();
  RecordingProgress progress;
  // The second cache may be null; the job then works on the first alone.
  BRUpgrade351 job(cache, nullptr);
  job.setProgress(progress.progress);
  job.start();
  ASSERT_TRUE(job.wait(60000));
  EXPECT_EQ(job.result(), 0);
  EXPECT_EQ(job.updatedCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(cache->entryExists(DiskKey(keys[i]), 8));
  // Set at photos 0, 100 and 200; the last fifty add no value, so there is no closing 250.
  EXPECT_EQ(progress.values(), (QList<int>{0, 100, 200}));
}

}  // namespace
