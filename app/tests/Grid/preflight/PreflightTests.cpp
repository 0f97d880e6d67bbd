// The preflight worker over a grid of the fixture folder, the real catalogue and preview service
// (its decoder hook sees each request): the state machine a photo's request names by the preview
// quality and the photo's settings, no request for a photo the service holds, keys without an
// item skipped, and a worker cancelled before its walk asking for nothing.
#include <gtest/gtest.h>

#include <QHash>

#include <mutex>

#include "BRPreflightWorker.h"
#include "BrowseGridSupport.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "SettingsTestSupport.h"

namespace {

// The machine and settings each decoded request named, by key.
class Decoded {
 public:
  struct Request {
    QString machine;
    bool withSettings = false;
  };
  Decoded() {
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& params) {
      std::lock_guard<std::mutex> hold(fLock);
      fRequests.insert(params.fKey, {params.fStateMachine, !params.fSettingsUuid.isEmpty()});
      return 0;
    });
  }
  ~Decoded() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
  QHash<QVExploreKey, Request> requests() {
    std::lock_guard<std::mutex> hold(fLock);
    return fRequests;
  }

 private:
  std::mutex fLock;
  QHash<QVExploreKey, Request> fRequests;
};

class Preflight : public browsetest::GridTest<> {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();  // the edition names the photo's current settings key
    browsetest::GridTest<>::SetUp();
  }
  void TearDown() override {
    HMSettings::sharedInstance()->setBrowsePreviewMode(2);
    browsetest::GridTest<>::TearDown();
  }
  // Stores settings for the photo as its current ones.
  void StoreSettings(const QVExploreKey& key) {
    QString guid;
    ASSERT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(QByteArray("<plist>exposure</plist>"), guid));
    record->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(),
                                                                record.get(), true, false, "test"),
              0);
  }
  int Run(const std::vector<QVExploreKey>& keys, bool cancelFirst = false) {
    BRPreflightWorker worker(fGrid.get(), nullptr, keys);
    worker.fClientID = fController.clientID;
    if (cancelFirst) worker.cancel();
    worker.publish();
    worker.run();
    return worker.requestsMade();
  }
};

TEST_F(Preflight, TheMachineFollowsTheQualityAndThePhotosSettings) {
  Decoded decoded;
  const QVExploreKey plain = keyOf(jpeg(1)), edited = keyOf(jpeg(2)), later = keyOf(jpeg(3));
  StoreSettings(edited);
  HMSettings::sharedInstance()->setBrowsePreviewMode(1);
  EXPECT_EQ(Run({plain, edited}), 2);
  HMSettings::sharedInstance()->setBrowsePreviewMode(2);
  EXPECT_EQ(Run({later}), 1);
  const auto requests = decoded.requests();
  struct Row {
    const char* what;
    QVExploreKey key;
    const char* machine;
    bool withSettings;
  };
  const Row rows[] = {{"fast quality, no settings", plain, "fast", false},
                      {"fast quality, settings", edited, "accurate", true},
                      {"accurate quality", later, "accurate", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(requests.contains(row.key));
    EXPECT_EQ(requests.value(row.key).machine, QString::fromLatin1(row.machine));
    EXPECT_EQ(requests.value(row.key).withSettings, row.withSettings);
  }
}

TEST_F(Preflight, HeldPreviewsMissingItemsAndACancelledWorkerAskForNothing) {
  const QVExploreKey first = keyOf(jpeg(4)), second = keyOf(jpeg(5));
  EXPECT_EQ(Run({first}), 1);
  // Held now (a picture, or an entry done): no second request; a key no item has is passed over.
  EXPECT_EQ(Run({first, QVExploreKey(QVExploreService::kKeyOrigin, 987654321), second}), 1);
  EXPECT_EQ(Run({keyOf(jpeg(6))}, true), 0) << "a cancelled worker asked for a preview";
  EXPECT_EQ(Run({}), 0);
}

}  // namespace
