// The badges of the browse strip's cells: read through the leader's metadata delegate when a cell
// is laid out, and read again when the catalogue reports a change of the photo.
#include <gtest/gtest.h>

#include <memory>

#include "BRFilmstripLeader.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "BrowserItem.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserMetadataDelegate.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

namespace {

class StripBadges : public browsetest::ServicesTest {
 protected:
  // Stores the photo's rating in the catalogue, as a rating edit does.
  void rate(const QVExploreKey& key, int rating) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    ASSERT_NE(item, nullptr);
    {
      QVExploreItemLocker lock(item);
      static_cast<QVExplorePhoto*>(item)->setRating(rating);
    }
    EXPECT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
};

TEST_F(StripBadges, CellsShowTheDelegatesBadgesAndFollowTheCatalogue) {
  const QVExploreKey first = keyOf(jpeg(1)), second = keyOf(jpeg(2));
  rate(first, 4);
  rate(second, 1);
  BRModelAdaptor adaptor;
  auto* cache = new ZarvoBrowserCache();
  adaptor.setCache(cache);
  auto* leader = new BRFilmstripLeader(nullptr, &adaptor, nullptr);
  ZarvoGraphicsView view;
  ZarvoFilmstripModel model;
  auto* strip = new ZarvoFilmstripController(&view, &model, nullptr);
  strip->initController();
  strip->setCellSize({100, 80});
  view.resize(900, 120);
  view.show();
  strip->setLeader(leader);
  ASSERT_NE(strip->metadataDelegate(), nullptr) << "the leader's delegate";
  auto* scene = new ZarvoBrowserControllerScene();
  for (const QVExploreKey& key : {first, second}) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(key);
    scene->push_back(item);
    item->Release();
  }
  strip->setScene(scene);
  scene->Release();
  ASSERT_TRUE(browsetest::WaitFor([&] { return strip->itemForKey(first) && strip->itemForKey(second); }, 10000));
  EXPECT_EQ(strip->itemForKey(first)->metadata().rating, 4);
  EXPECT_EQ(strip->itemForKey(second)->metadata().rating, 1);
  // A rating stored elsewhere reaches the cell through the catalogue's change message.
  rate(second, 5);
  EXPECT_TRUE(browsetest::WaitFor([&] { return strip->itemForKey(second)->metadata().rating == 5; }, 10000))
      << strip->itemForKey(second)->metadata().rating;
  EXPECT_EQ(strip->itemForKey(first)->metadata().rating, 4);
  strip->setLeader(nullptr);
  EXPECT_EQ(strip->metadataDelegate(), nullptr);
  // The adaptor's job thread may still run a job of the strip's: it lets go of them first, as a
  // grid going away does.
  if (BRModelAdapterPreviewThread* jobs = adaptor.previewThread()) jobs->forgetContext(strip->renderContext());
  strip->Release();
  leader->Release();
  adaptor.shutdown();
  cache->Release();
}

}  // namespace
