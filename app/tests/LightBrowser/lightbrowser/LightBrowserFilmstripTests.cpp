// The light browser controller's stand-alone edit filmstrip in the running edition: its set-up on
// the host's strip (cell layout per edition, the leader over the item list's adaptor), photos
// opened through it with their selection, noise reduction opening once it is set up, the refresh
// calls, and the editions' fast cache collection.
#include <QSignalSpy>

#include "BLCtrlr.h"
#include "BRModelAdaptor.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "ModulesTestSupport.h"
#include "QVExploreResultView.h"
#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageCacheParams.h"
#include "QVPreviewSvcEntry.h"
#include "QVStandaloneEditFilmstripLeader.h"
#include "QVStandaloneEditItemController.h"
#include "SendToAnswers.h"
#include "ZarvoBrowserTheme.h"

namespace moduletest {
namespace {

// The host's filmstrip as the controller sees it: what it was handed.
class RecordingStrip : public KTZFilmstrip {
 public:
  void setCellStyle(const ZarvoBrowserTheme* theme) override {
    if (theme) style = std::make_unique<ZarvoBrowserTheme>(*theme);
  }
  const ZarvoBrowserTheme* getCellStyle() const override { return style.get(); }
  void setExpanded(bool) override {}
  bool isExpanded() const override { return false; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  void setLeader(IFilmstripLeader* given) override { leader = given; }
  void clearAndSetBrowserSelection(const QVExploreKey& first, const QList<QVExploreKey>& others) override {
    primary = first;
    selected = others;
  }
  std::unique_ptr<ZarvoBrowserTheme> style;
  IFilmstripLeader* leader = nullptr;
  QVExploreKey primary;
  QList<QVExploreKey> selected;
};

class LightBrowserFilmstrip : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    controller = BLCtrlr::sharedInstance();
    controller->forgetEditFilmstripForTesting();
    strip = new RecordingStrip();
    host.strip = strip;
    previousHost = controller->host();
    controller->setHost(&host);
    HMSettings::sharedInstance()->setRecentFiles2({});
    Activate(HMHostConfig::sharedInstance()->defaultHostPluginID());
  }
  void TearDown() override {
    controller->forgetEditFilmstripForTesting();
    controller->setHost(previousHost);
    host.strip = nullptr;
    strip->Release();
    HMSettings::sharedInstance()->setRecentFiles2({});
    ModulesTest::TearDown();
  }
  static QList<QVExploreKey> ViewKeys(QVExploreResultView* view) { return view ? view->keys() : QList<QVExploreKey>(); }
  static QList<QVExploreKey> Stored() {
    QList<QVExploreKey> keys;
    HMSettings::sharedInstance()->recentFiles2(keys);
    return keys;
  }
  BLCtrlr* controller = nullptr;
  RecordingStrip* strip = nullptr;
  KTZHost* previousHost = nullptr;
  // The edit-in options a single-module edition asks as photos open: OK.
  apptest::SendToAnswers sendToAnswers;
};

// The set-up: the item list and the leader over its adaptor, the edition's cell layout and the
// leader on the host's strip; a second call keeps the same list and leader.
TEST_F(LightBrowserFilmstrip, SetUpOnTheHostsStrip) {
  EXPECT_EQ(controller->standaloneBrowseModel(), nullptr);
  controller->initializeEditFilmstrip();
  QVStandaloneEditItemController* items = controller->standaloneItemController();
  QVStandaloneEditFilmstripLeader* leader = controller->standaloneLeader();
  ASSERT_NE(items, nullptr);
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(items->modelAdaptor(), nullptr);
  EXPECT_TRUE(items->modelAdaptor()->isBrowser());
  EXPECT_EQ(leader->modelAdaptor(), items->modelAdaptor());
  EXPECT_EQ(controller->standaloneBrowseModel(), items->modelAdaptor());
  ASSERT_NE(strip->style, nullptr);
  EXPECT_EQ(strip->style->cellLayoutKind, controller->isResize() ? 10 : 7);
  EXPECT_EQ(strip->leader, leader);
  controller->initializeEditFilmstrip();
  EXPECT_EQ(controller->standaloneItemController(), items);
  EXPECT_EQ(controller->standaloneLeader(), leader);
}

// Photos opened in the resize and noise-reduction editions fill the strip in order, the first
// the primary selection; elsewhere the strip is not touched. Noise reduction then opens them.
TEST_F(LightBrowserFilmstrip, OpenedPhotosFillTheStrip) {
  controller->initializeEditFilmstrip();
  const QString a = HomeFile("strip-a.jpg");
  const QString b = HomeFile("strip-b.jpg");
  controller->open(QList<QString>{a, b});
  QVStandaloneEditItemController* items = controller->standaloneItemController();
  const bool stripEdition = HMHostConfig::sharedInstance()->supportsStandaloneFilmstrip();
  if (!stripEdition) {
    EXPECT_TRUE(items->keys().isEmpty());
    EXPECT_FALSE(strip->primary.isValid());
    return;
  }
  const QList<QVExploreKey> both{Key(a), Key(b)};
  EXPECT_EQ(items->keys(), both);
  EXPECT_EQ(items->calls(), (QStringList{"clearItems", "load 2"}));
  EXPECT_EQ(controller->standaloneLeader()->datasetView(), items->resultView());
  EXPECT_EQ(ViewKeys(items->resultView()), both);
  EXPECT_EQ(strip->primary, Key(a));
  EXPECT_EQ(strip->selected, QList<QVExploreKey>{Key(b)});
  // One photo replaces the strip's list; in noise reduction it opens for a single-photo edit now
  // that the strip is set up, and is not recorded.
  controller->open(QList<QString>{b});
  EXPECT_EQ(items->keys(), QList<QVExploreKey>{Key(b)});
  EXPECT_EQ(strip->primary, Key(b));
  EXPECT_TRUE(strip->selected.isEmpty());
  if (controller->isStelvo()) {
    EXPECT_TRUE(manager->editSingleImage());
    EXPECT_EQ(manager->curPersonalityID(), HMConstants::kQVKTZPluginIDStelvo);
    EXPECT_TRUE(Stored().isEmpty()) << "noise reduction records nothing";
  }
}

// A finished preview refreshes the photo's strip cell between the recent strip's two signals;
// a rotation invalidates its strip picture; neither happens without a key.
TEST_F(LightBrowserFilmstrip, RefreshesReachTheLeader) {
  controller->initializeEditFilmstrip();
  QVStandaloneEditFilmstripLeader* leader = controller->standaloneLeader();
  const QVExploreKey key = Key(HomeFile("refresh.jpg"));
  QStringList order;
  QObject scope;
  QObject::connect(controller, &BLCtrlr::updateRecentFileSignal, &scope,
                   [&] { order << "now" << leader->calls(); });
  QObject::connect(controller, &BLCtrlr::updateRecentFileLaterSignal, &scope, [&] { order << "later"; });
  QVRef<QVPreviewSvcEntry> entry(new QVPreviewSvcEntry(key, QVQtPath()));
  controller->updateFromPreviewSvc(entry.get());
  EXPECT_EQ(order, (QStringList{"now", "later"}));
  EXPECT_EQ(leader->calls(), QStringList{"updateEditFilmstripItem"});
  controller->updateFromPreviewSvc(nullptr);
  controller->invalidateFilmstripPreview(QVExploreKey());
  EXPECT_EQ(leader->calls(), QStringList{"updateEditFilmstripItem"});
  controller->invalidateFilmstripPreview(key);
  EXPECT_EQ(leader->calls(), (QStringList{"updateEditFilmstripItem", "invalidateFilmstripPreview"}));
}

// The editions' fast collection: the controller's one cache, its two kinds, kind 7.
TEST_F(LightBrowserFilmstrip, FastCacheCollection) {
  ASSERT_NE(controller->diskCacheParams(), nullptr);
  QVRef<QVImageCacheCollection> collection(controller->createStandaloneCacheCollection());
  ASSERT_NE(collection.get(), nullptr);
  EXPECT_EQ(collection->count(), 1);
  EXPECT_EQ(collection->collectionKind(), QVImageCacheCollection::kCollectionKindFastStandalone);
  EXPECT_EQ(collection->kindMask(), 8 | 4);
  EXPECT_EQ(collection->cacheAt(0)->params().fFolder, controller->diskCacheParams()->fFolder);
}

}  // namespace
}  // namespace moduletest
