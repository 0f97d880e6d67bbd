// The compare controller over the real catalogue, grid and preview service: entering with the
// grid's selection (its first photo when none), each photo climbing from nothing to a sharp
// render with nothing left running, re-selection keeping photos, the fifteen-photo limit and its
// box, a click and a double click on a layer, stale preview errors, and the cache limit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "BRCompareController.h"
#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "QVCoreView.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

using browsetest::ServicesTest;

class CompareHost : public browsetest::FooterHost {
 public:
  CompareHost() {
    fView.resize(1600, 900);
    fView.show();
  }
  QVCoreView* compareCoreView() override { return &fView; }
  void setViewByIndex(KTZViewIndex index, bool) override { views.append(int(index)); }
  QList<int> views;
  QVCoreView fView;
};

class CompareBrowse : public browsetest::HostHolder<CompareHost>, public browsetest::StartedBrowse {
 public:
  CompareBrowse() : StartedBrowse(&host) {}
};

class CompareController : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setBrowseSortType(4);
    HMSettings::sharedInstance()->setBrowseSortAscending(true);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes.append(record);
      return QStringLiteral("OK");
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder(nullptr);
    ServicesTest::TearDown();
  }
  QList<ZarvoMessageBoxRecord> boxes;
};


// The items' keys by index, and whether every one shows at least the quality.
QList<QVExploreKey> Compared(BRCompareController& compare) {
  std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
  std::vector<BRCompareViewItem*> sorted;
  compare.items()->itemsSortedByIndex(sorted);
  QList<QVExploreKey> keys;
  for (BRCompareViewItem* item : sorted) keys.append(item->key);
  return keys;
}

// Each item's state, for a failure's message.
std::string Ladder(BRCompareController& compare) {
  std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
  std::string out;
  for (const auto& [key, item] : compare.items()->items())
    out += QStringLiteral("%1: quality %2 exists %3 size %4 x %5 job %6 thumbnail %7 generation %8\n")
               .arg(QFileInfo(item->path).fileName())
               .arg(item->loadedQuality)
               .arg(int(item->exists))
               .arg(item->docWidth)
               .arg(item->docHeight)
               .arg(item->previewJobID)
               .arg(item->thumbnailState)
               .arg(item->generation)
               .toStdString();
  return out + "commands " + std::to_string(compare.queuedCommandCount()) + ", dispatch timer " +
         (compare.dispatchTimerRunning() ? "running" : "stopped");
}

bool AllAtLeast(BRCompareController& compare, int quality) {
  std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
  if (compare.items()->count() == 0) return false;
  for (const auto& [key, item] : compare.items()->items())
    if (item->loadedQuality < quality) return false;
  return true;
}

TEST_F(CompareController, FourPhotosClimbToSharpAndGoIdle) {
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 6);
  grid->selectKeys({photos[3], photos[1], photos[0], photos[2]}, photos[1]);
  EXPECT_TRUE(controller.canEnterCompareView());
  browse.host.views.clear();
  ASSERT_EQ(controller.openCompareView(), 0);
  BRCompareController& compare = *controller.compareController();
  EXPECT_TRUE(compare.active());
  EXPECT_EQ(browse.host.views, QList<int>{2}) << "host view 2";
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare).size() == 4; }, 10000));
  EXPECT_EQ(Compared(compare), (QList<QVExploreKey>{photos[0], photos[1], photos[2], photos[3]})) << "the grid's order";
  EXPECT_EQ(compare.viewController()->columnCount(), 2);
  EXPECT_EQ(compare.viewController()->mostSelectedLayer()->key, photos[1]);
  ASSERT_TRUE(apptest::WaitFor([&] { return AllAtLeast(compare, BRCompareViewItem::kQualityHalf); }, 30000))
      << "each photo reaches its half-size render\n" << Ladder(compare);
  // Nothing runs once every photo is drawn: no command timer, no coalescer, no release timer.
  EXPECT_TRUE(apptest::WaitFor(
      [&] { return compare.queuedCommandCount() == 0 && !compare.dispatchTimerRunning() && compare.pendingReleaseCount() == 0; },
      5000));
  EXPECT_FALSE(compare.coalescer().pending());
  // Idle: nothing is drawn again while nothing changes. A preview the service finishes late may
  // still redraw once on a loaded machine, so the view first settles (an endless redraw never does).
  int paints = browse.host.fView.paintCount();
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        const int before = browse.host.fView.paintCount();
        QTest::qWait(400);
        paints = browse.host.fView.paintCount();
        return paints == before;
      },
      20000))
      << "the view stops drawing";
  QTest::qWait(1000);
  EXPECT_EQ(browse.host.fView.paintCount(), paints) << "no paint while nothing changes";
  EXPECT_FALSE(compare.dispatchTimerRunning());
  // Each compared photo's layer draws its photo's provider.
  for (int i = 0; i < 4; ++i) {
    BRCompareViewLayer* layer = compare.viewController()->layerAt(i);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->dataProvider(), nullptr) << i;
  }
  // Zoomed past its render, a photo asks for its actual pixels.
  compare.zoomActualPixels(false);
  EXPECT_TRUE(apptest::WaitFor(
      [&] {
        std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
        BRCompareViewItem* item = compare.items()->find(photos[1]);
        return item && item->loadedQuality == BRCompareViewItem::kQualityActual;
      },
      30000));
  controller.openGridView();
  EXPECT_FALSE(compare.active());
  EXPECT_EQ(compare.items()->count(), 0);
}

// Raws climb like JPEGs: from the grid's thumbnail to their embedded preview, and the CR2s (600 x
// 400, a raw proxy of half their size covers half their size) on to their half-size render; the
// DNGs (6080 x 4032 whose raw data the engine cannot render) stay at their embedded 600 x 400.
TEST_F(CompareController, RawsClimbFromTheirThumbnailToTheirBestPicture) {
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/raw", true)), 0);
  QList<QVExploreKey> raws;
  QMap<QVExploreKey, QString> names;
  for (const QVExploreKey& key : browsetest::PhotoKeys(controller)) {
    QVQtPath path;
    ASSERT_EQ(QVExploreService::sharedInstance()->makePhotoPath(key, 64, &path), 0);
    if (!path.isRawPhoto()) continue;
    raws << key;
    names[key] = QFileInfo(path.path()).fileName();
  }
  ASSERT_EQ(raws.size(), browsetest::Fixtures::kRaws);
  controller.gridController()->selectKeys(raws, raws[0]);
  ASSERT_EQ(controller.openCompareView(), 0);
  BRCompareController& compare = *controller.compareController();
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare).size() == raws.size(); }, 10000));
  auto best = [&](const QVExploreKey& key) {
    return names[key].endsWith(QStringLiteral(".cr2")) ? BRCompareViewItem::kQualityHalf
                                                        : BRCompareViewItem::kQualityEmbedded;
  };
  ASSERT_TRUE(apptest::WaitFor(
      [&] {
        std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
        for (const QVExploreKey& key : raws) {
          BRCompareViewItem* item = compare.items()->find(key);
          if (!item || item->loadedQuality < best(key)) return false;
        }
        return compare.queuedCommandCount() == 0 && !compare.dispatchTimerRunning();
      },
      60000))
      << "each raw reaches its best picture\n" << Ladder(compare);
  std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
  for (const QVExploreKey& key : raws) {
    BRCompareViewItem* item = compare.items()->find(key);
    EXPECT_EQ(item->loadedQuality, best(key)) << names[key].toStdString();
    EXPECT_TRUE(item->raw) << names[key].toStdString();
    EXPECT_TRUE(item->exists) << names[key].toStdString();
    EXPECT_NE(item->docCtrlr(), nullptr) << names[key].toStdString();
    BRCompareViewLayer* layer = compare.viewController()->layerForExploreKey(key);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->dataProvider(), nullptr) << names[key].toStdString();
  }
}

// Photos the catalogue has not read yet (a folder just listed: no size known): the raws still
// climb, each to the best picture it has, and neither keeps the other from loading.
TEST_F(CompareController, RawsOfUnknownSizeClimbToo) {
  const QString folder = browsetest::Home() + "/never-seen-raws";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString name : {"bench-000.cr2", "bench-001.dng"})
    ASSERT_TRUE(QFile::copy(fRoot + "/raw/" + name, folder + "/" + name));
  // With the loader running, a folder never seen is listed before its files are read, and the
  // reading waits until the first screen has had its turn.
  ASSERT_EQ(QVExploreService::sharedInstance()->runLoaderThread(), 0);
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(folder, true)), 0);
  const QList<QVExploreKey> raws = browsetest::PhotoKeys(controller);
  ASSERT_EQ(raws.size(), 2);
  for (const QVExploreKey& key : raws) {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &read), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(read);
    ASSERT_NE(media, nullptr);
    QVExploreMetadataProperties* properties = media->metadataCopy();
    const int width = properties ? properties->width() : 0;
    if (properties) properties->Release();
    read->Release();
    ASSERT_EQ(width, 0) << "the catalogue has read the photo: the case is not made";
  }
  controller.gridController()->selectKeys(raws, raws[0]);
  ASSERT_EQ(controller.openCompareView(), 0);
  BRCompareController& compare = *controller.compareController();
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare).size() == 2; }, 10000));
  EXPECT_TRUE(apptest::WaitFor([&] { return AllAtLeast(compare, BRCompareViewItem::kQualityEmbedded); }, 60000))
      << Ladder(compare);
}

// New settings of a compared photo: it climbs the ladder again from the bottom to the same best
// picture, and nothing rendered under its old settings is shown after.
TEST_F(CompareController, AReloadedPhotoClimbsAgainToItsSameBestPicture) {
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 2);
  controller.gridController()->selectKeys({photos[0], photos[1]}, photos[0]);
  ASSERT_EQ(controller.openCompareView(), 0);
  BRCompareController& compare = *controller.compareController();
  auto settled = [&](int generation) {
    std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
    BRCompareViewItem* item = compare.items()->find(photos[1]);
    return item && item->generation == generation && item->loadedQuality >= BRCompareViewItem::kQualityHalf &&
           compare.queuedCommandCount() == 0 && !compare.dispatchTimerRunning();
  };
  ASSERT_TRUE(apptest::WaitFor([&] { return settled(0); }, 30000)) << Ladder(compare);
  ASSERT_EQ(compare.reloadSettings(photos[1]), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return settled(1); }, 30000)) << Ladder(compare);
  QTest::qWait(300);  // a render it should not have asked for would come by now
  std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
  BRCompareViewItem* item = compare.items()->find(photos[1]);
  EXPECT_EQ(item->loadedQuality, BRCompareViewItem::kQualityHalf) << "the half-size render, not the actual pixels";
  EXPECT_FALSE(item->actualPixelsQueued);
}

TEST_F(CompareController, ReselectingKeepsPhotosAndTheirPictures) {
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  grid->selectKeys({photos[0], photos[1], photos[2]}, photos[0]);
  ASSERT_EQ(controller.openCompareView(), 0);
  BRCompareController& compare = *controller.compareController();
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare).size() == 3 && AllAtLeast(compare, 2); }, 30000));
  QVCoreViewDataProvider* kept = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
    kept = compare.items()->find(photos[1])->docCtrlr();
  }
  // Several notices within the interval: one rebuild, photo 0 leaves, photo 4 comes.
  grid->selectKeys({photos[1], photos[2]}, photos[1]);
  grid->selectKeys({photos[1], photos[2], photos[4]}, photos[1]);
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare) == QList<QVExploreKey>{photos[1], photos[2], photos[4]}; }, 5000));
  std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
  EXPECT_EQ(compare.items()->find(photos[1])->docCtrlr(), kept) << "a photo that stays keeps its picture";
  EXPECT_EQ(compare.items()->find(photos[0]), nullptr);
  EXPECT_EQ(compare.items()->mostSelectedKey(), photos[1]);
}

TEST_F(CompareController, TheLimitNothingSelectedAndStaleErrors) {
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 12);
  BRCompareController& compare = *controller.compareController();
  // Twelve selected: three more make fifteen, four more are refused with the box.
  grid->selectKeys(photos.mid(0, 12), photos[0]);
  EXPECT_TRUE(compare.canChangeSelection(3));
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(compare.canChangeSelection(4));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Too Many Photos for View"));
  EXPECT_EQ(boxes[0].text, QStringLiteral("The maximum number of photos in Compare View is 15.  Please deselect some "
                                          "photos and try again."));
  EXPECT_FALSE(compare.canChangeSelection(-12)) << "the last selected photo stays, silently";
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(controller.canEnterCompareView()) << "twelve photos may be compared";
  // Nothing selected: the grid's first photo.
  grid->clearSelection();
  ASSERT_EQ(controller.openCompareView(), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare).size() == 1; }, 5000));
  EXPECT_EQ(Compared(compare).first(), photos[0]);
  // An error for a request that is not the photo's pending one changes nothing.
  ASSERT_TRUE(apptest::WaitFor([&] { return AllAtLeast(compare, 2); }, 30000));
  ASSERT_TRUE(apptest::WaitFor([&] { return compare.queuedCommandCount() == 0 && !compare.dispatchTimerRunning(); }, 5000));
  QVPreviewSvcInfo info;
  info.key = photos[0];
  info.jobNumber = 987654;
  compare.previewError(info);
  EXPECT_EQ(compare.queuedCommandCount(), 0);
  // The pending request's error once a picture is shown: the picture stays.
  int64_t pending = 0;
  int shownQuality = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
    pending = compare.items()->find(photos[0])->previewJobID;
    shownQuality = compare.items()->find(photos[0])->loadedQuality;
  }
  ASSERT_NE(pending, 0);
  info.jobNumber = pending;
  compare.previewError(info);
  EXPECT_EQ(compare.queuedCommandCount(), 1);
  ASSERT_TRUE(apptest::WaitFor([&] { return compare.queuedCommandCount() == 0 && !compare.dispatchTimerRunning(); }, 5000));
  {
    std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
    EXPECT_TRUE(compare.items()->find(photos[0])->exists);
    EXPECT_EQ(compare.items()->find(photos[0])->loadedQuality, shownQuality);
  }
  controller.openGridView();
}

// A better render that fails never replaces the picture a photo shows: with its half render
// failing, a photo keeps its thumbnail at its fit (not the unavailable picture); the same photo
// without the failure climbs to its half render.
TEST_F(CompareController, AFailedBetterRenderKeepsThePictureShown) {
  struct Case {
    const char* file;
    bool failHalf;
    int quality;
  } cases[] = {
      {"p02.jpg", true, BRCompareViewItem::kQualityThumbnail},
      {"p03.jpg", false, BRCompareViewItem::kQualityHalf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.failHalf ? " failing" : ""));
    const QString file = fRoot + QLatin1Char('/') + QString::fromUtf8(c.file);
    const QVExploreKey key = keyOf(file);
    // The compare view's half job of a JPEG: the fit of half its size (its only job). The hook
    // holds its own copies: a worker may still be in it after this row has gone.
    auto halfRanFlag = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool>& halfRan = *halfRanFlag;
    QVPreviewSvc::setDecoderHookForTesting([key, halfRanFlag, failHalf = c.failHalf](const QVPreviewSvcParams& params) {
      if (params.fKey != key || params.fUserRequestID != QStringLiteral("CV1") ||
          params.fFlags != QVPreviewSvcParams::kFlagFitPreview)
        return 0;
      *halfRanFlag = true;
      return failHalf ? 1005 : 0;
    });
    // The hook goes before what it refers to, also when an assertion leaves the row.
    struct HookReset {
      ~HookReset() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
    } hookReset;
    // The grid's thumbnail is in the service before the compare view opens.
    QVRef<QVPreviewSvcParams> thumbnail(new QVPreviewSvcParams(QVQtPath(file)));
    thumbnail->fKey = key;
    thumbnail->fSize = QSize(160, 120);
    thumbnail->fClientID = 1;
    std::atomic<int> thumbnailResult{-99};
    thumbnail->fCompletion = [&](const QVPreviewSvcInfo& info) { thumbnailResult = info.result; };
    ASSERT_EQ(QVPreviewSvc::sharedInstance()->queueJob(thumbnail.get()), 0);
    ASSERT_TRUE(apptest::WaitFor([&] { return thumbnailResult.load() != -99; }, 20000));
    ASSERT_EQ(thumbnailResult.load(), 0);
    CompareBrowse browse;
    BRController& controller = *browse.controller;
    ASSERT_EQ(controller.openPath(QVQtPath(QFileInfo(file).path(), true)), 0);
    controller.gridController()->selectKeys({key}, key);
    ASSERT_EQ(controller.openCompareView(), 0);
    BRCompareController& compare = *controller.compareController();
    // The half job has run and its answer (a picture or the failure) has reached the item.
    ASSERT_TRUE(apptest::WaitFor(
        [&] {
          if (!halfRan.load()) return false;
          QVRef<QVPreviewSvcEntry> entry(QVPreviewSvc::sharedInstance()->checkCacheCopy(key));
          if (entry && entry->isRunning()) return false;
          std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
          BRCompareViewItem* item = compare.items()->find(key);
          const bool answered = c.failHalf ? item && item->previewJobID == 0 : item && item->loadedQuality == c.quality;
          return answered && compare.queuedCommandCount() == 0 && !compare.dispatchTimerRunning();
        },
        30000));
    {
      std::lock_guard<std::recursive_mutex> lock(compare.itemsLock());
      BRCompareViewItem* item = compare.items()->find(key);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->loadedQuality, c.quality);
      EXPECT_TRUE(item->exists) << "not the unavailable picture";
      EXPECT_NE(item->docCtrlr(), nullptr);
    }
    BRCompareViewLayer* layer = compare.viewController()->mostSelectedLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer->dataProvider(), nullptr);
    controller.openGridView();
  }
}

TEST_F(CompareController, SixteenPhotosShowTheBoxAndTheViewStaysClosed) {
  // Four more photos beside the fixture's twelve.
  for (int i = 1; i <= 4; ++i)
    ASSERT_TRUE(QFile::copy(jpeg(i), fRoot + QStringLiteral("/q%1.jpg").arg(i)));
  QVExploreService::ExploreParams explore;
  explore.catalogTree = true;
  QVExploreKey root;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fRoot, true), QVQtPathFilter(), explore, nullptr, &root),
            0);
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_EQ(photos.size(), 16);
  controller.gridController()->selectKeys(photos, photos[0]);
  EXPECT_FALSE(controller.canEnterCompareView());
  browse.host.views.clear();
  EXPECT_EQ(controller.openCompareView(), 1003);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Too Many Photos for View"));
  EXPECT_FALSE(controller.compareController()->active());
  EXPECT_TRUE(browse.host.views.isEmpty()) << "the view stays as it was";
  // Fifteen compare.
  controller.gridController()->selectKeys(photos.mid(0, 15), photos[0]);
  ASSERT_EQ(controller.openCompareView(), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(*controller.compareController()).size() == 15; }, 10000));
  EXPECT_EQ(controller.compareController()->viewController()->compareLayerCount(), 15);
  controller.openGridView();
}

TEST_F(CompareController, ADoubleClickMakesThePhotoMostSelectedThenOpensTheDetailView) {
  CompareBrowse browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  BRGridController* grid = controller.gridController();
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  grid->selectKeys({photos[0], photos[1]}, photos[0]);
  ASSERT_EQ(controller.openCompareView(), 0);
  BRCompareController& compare = *controller.compareController();
  ASSERT_TRUE(apptest::WaitFor([&] { return Compared(compare).size() == 2; }, 5000));
  // The right half of a landscape view of two: the second photo.
  const QPointF at(1200, 450);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  compare.onMouseRelease(&release);
  EXPECT_EQ(grid->mostSelectedKey(), photos[1]);
  EXPECT_EQ(grid->selectionKeys().size(), 2) << "a click keeps the selection";
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(400, 450), QPointF(400, 450), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  compare.onMouseDoubleClick(&twice);
  EXPECT_EQ(grid->mostSelectedKey(), photos[0]);
  EXPECT_TRUE(controller.detailViewActive());
  EXPECT_FALSE(compare.active());
}

TEST(CompareCacheLimit, AQuarterOfThePercentageWithATwoGigabyteFloor) {
  constexpr uint64_t GiB = 1024ull * 1024 * 1024;
  struct Case {
    uint64_t memory;
    double percent;
    uint64_t expected;
  } cases[] = {{8 * GiB, 80, 2 * GiB}, {64 * GiB, 80, uint64_t(12.8 * double(GiB))}, {16 * GiB, 100, 4 * GiB}};
  for (const Case& c : cases)
    EXPECT_EQ(BRCompareController::cacheLimitForMemory(c.memory, c.percent), c.expected) << c.memory / GiB;
  EXPECT_GT(BRCompareController::physicalMemoryBytes(), 0u);
}

TEST(CompareLadder, TheShapesOfTheJobsAndTheThumbnailStates) {
  struct Case {
    bool raw;
    int width, height;
    int jobWidth, jobHeight, flags;
  } cases[] = {{false, 6000, 4000, 3000, 2000, 0x4}, {false, 0, 0, 0, 0, 0x80}, {true, 6000, 4000, 3000, 2000, 0x204}, {true, 0, 0, 0, 0, 0x204}};
  for (const Case& c : cases) {
    int w = -1, h = -1, flags = -1;
    BRCompareController::halfJobShape(c.raw, c.width, c.height, w, h, flags);
    EXPECT_EQ(w, c.jobWidth) << c.raw << " " << c.width;
    EXPECT_EQ(h, c.jobHeight) << c.raw << " " << c.width;
    EXPECT_EQ(flags, c.flags) << c.raw << " " << c.width;
  }
  // A half job's answer counts by how much of the photo it covers.
  struct Answer {
    int asked, width, height, docWidth, docHeight, quality;
  } answers[] = {{4, 600, 400, 6080, 4032, 2}, {4, 3040, 2016, 6080, 4032, 4}, {4, 400, 600, 600, 400, 4},
                 {4, 600, 400, 0, 0, 4}, {2, 600, 400, 6080, 4032, 2}, {5, 600, 400, 6080, 4032, 5}};
  for (const Answer& a : answers)
    EXPECT_EQ(BRCompareController::renderQuality(a.asked, a.width, a.height, a.docWidth, a.docHeight), a.quality)
        << a.asked << " " << a.width << "x" << a.height;
  EXPECT_EQ(BRCompareController::thumbnailStateFor(160, 120, false), 1);
  EXPECT_EQ(BRCompareController::thumbnailStateFor(161, 120, true), 2);
  EXPECT_EQ(BRCompareController::thumbnailStateFor(161, 120, false), 4);
}

}  // namespace
