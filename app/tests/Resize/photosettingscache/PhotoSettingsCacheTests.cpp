// The photo resize settings store: a photo's settings by catalogue id, the previous settings kept
// apart, every change written through to the photo's stored record with one change message, a
// stored record read through, a removal, a clear that loses nothing stored, the refusals, and
// readers and writers of eight threads at once.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "GDPhotoSettingsCache.h"
#include "HMConstants.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVQtCF.h"

namespace {

// Collects the settings service's messages.
class CacheListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    std::lock_guard<std::mutex> hold(lock);
    got.insert(got.end(), messages.begin(), messages.end());
    arrived.notify_all();
  }
  std::vector<QVNDServiceMsg> waitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    arrived.wait_for(hold, std::chrono::seconds(60), [&] { return got.size() >= count; });
    return got;
  }
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<QVNDServiceMsg> got;
};

class PhotoSettingsCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    QVRef<QVNDServiceParams> params(new QVNDServiceParams());
    params->fDatastoreLocation = QVQtPath(home.path() + QStringLiteral("/NDService"));
    ASSERT_EQ(QVNDService::sharedInstance()->initialize(params.get()), 0);
    GDPhotoSettingsCache::sharedInstance()->clear();
  }
  void TearDown() override {
    GDPhotoSettingsCache::sharedInstance()->clear();
    QVNDService::shutdown();
    QVNDService::sharedInstance()->resetForTesting();
  }
  static QByteArray Bytes(CFDataRef data) { return data ? QVQtCF::toByteArray(data) : QByteArray(); }
  // The photo's stored record's data (empty: none).
  static QByteArray Stored(const QString& id) {
    QVNDPresetWrapper* record = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(id, HMConstants::kQVKTZPluginIDResize, false, record);
    const QByteArray data = record ? record->data() : QByteArray();
    if (record) record->Release();
    return data;
  }
  QTemporaryDir home;
};

TEST_F(PhotoSettingsCache, SetGetPreviousAndWrittenThrough) {
  GDPhotoSettingsCache* cache = GDPhotoSettingsCache::sharedInstance();
  QVQtCF::Ref<CFDataRef> a(QVQtCF::createData("settings a"));
  QVQtCF::Ref<CFDataRef> b(QVQtCF::createData("settings b"));
  ASSERT_EQ(cache->setSettingForPhoto(QStringLiteral("photo-1"), a.get(), true), 0);
  ASSERT_EQ(cache->setSettingForPhoto(QStringLiteral("photo-2"), b.get(), false), 0);
  CFDataRef got = nullptr;
  ASSERT_EQ(cache->settingForPhotoCopy(QStringLiteral("photo-1"), got), 0);
  EXPECT_EQ(Bytes(got), "settings a");
  CFRelease(got);
  // The record the store made: the resize module's, usage 1; and the photo's stored record.
  QVNDPresetWrapper* preset = nullptr;
  ASSERT_EQ(cache->settingForPhotoCopy(QStringLiteral("photo-2"), preset), 0);
  ASSERT_NE(preset, nullptr);
  EXPECT_EQ(preset->usage(), QVNDPresetWrapper::kUsagePhotoSettings);
  EXPECT_EQ(preset->pluginIDs(), QStringList{HMConstants::kQVKTZPluginIDResize});
  preset->Release();
  EXPECT_EQ(Stored(QStringLiteral("photo-1")), "settings a");
  EXPECT_EQ(Stored(QStringLiteral("photo-2")), "settings b");
  // Only the one stored with alsoPrevious is the previous settings.
  CFDataRef previous = nullptr;
  EXPECT_TRUE(cache->previousPhotoSettingsCopy(previous));
  EXPECT_EQ(Bytes(previous), "settings a");
  CFRelease(previous);
  // A record without data, with alsoPrevious, leaves the previous settings alone.
  QVRef<QVNDPresetWrapper> empty(new QVNDPresetWrapper(QByteArray(), QString()));
  ASSERT_EQ(cache->setSettingForPhoto(QStringLiteral("photo-3"), empty.get(), true), 0);
  ASSERT_TRUE(cache->previousPhotoSettingsCopy(previous));
  EXPECT_EQ(Bytes(previous), "settings a");
  CFRelease(previous);
  // Clearing forgets the store's entries and the previous settings; the stored records stay and
  // are read through again.
  cache->clear();
  EXPECT_EQ(cache->count(), 0);
  EXPECT_FALSE(cache->hasPreviousPhotoSettings());
  ASSERT_EQ(cache->settingForPhotoCopy(QStringLiteral("photo-2"), got), 0);
  EXPECT_EQ(Bytes(got), "settings b");
  CFRelease(got);
  // An id not stored anywhere: none, 0.
  ASSERT_EQ(cache->settingForPhotoCopy(QStringLiteral("nobody"), got), 0);
  EXPECT_EQ(got, nullptr);
}

TEST_F(PhotoSettingsCache, ChangesAreToldRemovalsWrittenThroughAndAnEmptyIdRefused) {
  QVRef<CacheListener> listener(new CacheListener());
  QVNDService::sharedInstance()->addListener(listener.get());
  GDPhotoSettingsCache* cache = GDPhotoSettingsCache::sharedInstance();
  QVQtCF::Ref<CFDataRef> a(QVQtCF::createData("settings a"));
  EXPECT_EQ(cache->setSettingForPhoto(QString(), a.get(), false), 1005);
  ASSERT_EQ(cache->setSettingForPhoto(QStringLiteral("photo-9"), a.get(), false), 0);
  std::vector<QVNDServiceMsg> got = listener->waitFor(1);
  ASSERT_EQ(got.size(), 1u);  // nothing for the refused id
  EXPECT_EQ(got[0].kind, 203);
  EXPECT_EQ(got[0].guid, QStringLiteral("photo-9"));
  EXPECT_EQ(got[0].context, GDPhotoSettingsCache::kContext);
  // Null data removes the photo's settings, here and stored, and is told too.
  cache->removeSettingForPhoto(QStringLiteral("photo-9"));
  got = listener->waitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].guid, QStringLiteral("photo-9"));
  CFDataRef data = nullptr;
  ASSERT_EQ(cache->settingForPhotoCopy(QStringLiteral("photo-9"), data), 0);
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(Stored(QStringLiteral("photo-9")).isEmpty());
  QVNDService::sharedInstance()->removeListener(listener.get());
}

TEST_F(PhotoSettingsCache, EightThreads) {
  GDPhotoSettingsCache* cache = GDPhotoSettingsCache::sharedInstance();
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([cache, t, &wrong] {
      for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("photo-%1").arg((t + i) % 5);
        const QByteArray bytes = QByteArray("settings ") + QByteArray::number(t) + "." + QByteArray::number(i);
        QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
        if (cache->setSettingForPhoto(id, data.get(), i % 3 == 0) != 0) ++wrong[size_t(t)];
        CFDataRef got = nullptr;
        cache->settingForPhotoCopy(id, got);
        // Some thread's settings, never torn.
        if (!got || !QVQtCF::toByteArray(got).startsWith("settings ")) ++wrong[size_t(t)];
        if (got) CFRelease(got);
        cache->hasPreviousPhotoSettings();
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[size_t(t)], 0) << t;
  EXPECT_EQ(cache->count(), 5);
  EXPECT_TRUE(cache->hasPreviousPhotoSettings());
}

}  // namespace
