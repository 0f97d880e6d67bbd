// Container cells: the photo found for a folder (breadth first, at most 300 visits), the
// recorded photo kept, the additional visible keys, the container each photo stands for and
// their change counter, folder previews turned off; searches and scenes: mount parents hidden,
// containers and types primed, scenes of folders and photos, limited exploring.
#include <gtest/gtest.h>

#include <QDir>

#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVStorageVolumes.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserRenderContext.h"

namespace {

class Containers : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    fAdaptor = std::make_unique<BRModelAdaptor>();
  }
  void TearDown() override {
    fAdaptor->shutdown();
    fAdaptor.reset();
    browsetest::ServicesTest::TearDown();
  }
  // Catalogues a folder made in the home and returns its key.
  QVExploreKey Catalogue(const QString& folder) {
    QVExploreService::ExploreParams explore;
    explore.catalogTree = true;
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr,
                                                          &key),
              0);
    return key;
  }
  QVExploreBaseItem* Read(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    return item;
  }
  std::unique_ptr<BRModelAdaptor> fAdaptor;
};

TEST_F(Containers, PhotoAfterAnEmptySubFolderIsFound) {
  const QString folder = fRoot + "/walk";
  ASSERT_TRUE(QDir().mkpath(folder + "/a_empty"));
  ASSERT_TRUE(QFile::copy(jpeg(1), folder + "/b.jpg"));
  const QVExploreKey key = Catalogue(folder);
  QVExploreBaseItem* item = Read(key);
  ASSERT_NE(item, nullptr);
  const int before = fAdaptor->additionalKeysChangeCount();
  EXPECT_EQ(fAdaptor->photoForParentPreview(item), keyOf(folder + "/b.jpg"));
  EXPECT_EQ(fAdaptor->getAdditionalVisibleKeys(key), QList<QVExploreKey>{keyOf(folder + "/b.jpg")});
  EXPECT_EQ(fAdaptor->additionalKeysChangeCount(), before + 1);
  EXPECT_EQ(fAdaptor->parentOfAdditionalKey(keyOf(folder + "/b.jpg")), key);
  item->Release();
}

TEST_F(Containers, ThreeHundredAndOneSubFoldersBeforeThePhotoGiveNone) {
  const QString folder = fRoot + "/deep";
  for (int i = 0; i < 301; ++i) ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/d%1").arg(i, 3, 10, QLatin1Char('0'))));
  ASSERT_TRUE(QFile::copy(jpeg(1), folder + "/zz.jpg"));
  const QVExploreKey key = Catalogue(folder);
  QVExploreBaseItem* item = Read(key);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(fAdaptor->photoForParentPreview(item).isValid());
  EXPECT_TRUE(fAdaptor->getAdditionalVisibleKeys(key).isEmpty());
  item->Release();
}

TEST_F(Containers, RecordedPhotoIsKeptAndRegistered) {
  QVExploreBaseItem* item = Read(fRootKey);
  ASSERT_NE(item, nullptr);
  const QVExploreKey chosen = keyOf(jpeg(7));
  fAdaptor->setContainerPreviewKey(fRootKey, chosen);
  EXPECT_EQ(fAdaptor->photoForParentPreview(item), chosen);
  EXPECT_EQ(fAdaptor->getAdditionalVisibleKeys(fRootKey), QList<QVExploreKey>{chosen});
  item->Release();
}

TEST_F(Containers, AdditionalKeysAndTheirCounter) {
  const QVExploreKey a(1, 100), b(1, 200), photo(1, 300);
  fAdaptor->takeAdditionalKeysChangeCount();
  fAdaptor->setAdditionalVisibleKeys(b, photo);
  fAdaptor->setAdditionalVisibleKeys(a, photo);
  fAdaptor->setAdditionalVisibleKeys(QVExploreKey(), photo);  // ignored
  EXPECT_EQ(fAdaptor->parentOfAdditionalKey(photo), a);       // the first in key order
  EXPECT_EQ(fAdaptor->additionalKeys(), (QList<QVExploreKey>{photo, photo}));
  fAdaptor->removeAdditionalVisibleKeys(QVExploreKey(1, 999));  // no entry: still counted
  EXPECT_EQ(fAdaptor->takeAdditionalKeysChangeCount(), 3);
  EXPECT_EQ(fAdaptor->additionalKeysChangeCount(), 0);
  fAdaptor->setShowFolderPreviews(false);
  fAdaptor->setShowFolderPreviews(true);
  EXPECT_TRUE(fAdaptor->additionalKeys().isEmpty());
  EXPECT_EQ(fAdaptor->additionalKeysChangeCount(), 0);
  EXPECT_FALSE(fAdaptor->parentOfAdditionalKey(photo).isValid()) << "cleared";
  // The container a photo stands for follows every change: a container given another photo,
  // one removed, all cleared.
  const QVExploreKey other(1, 400);
  fAdaptor->setAdditionalVisibleKeys(b, photo);
  fAdaptor->setAdditionalVisibleKeys(a, photo);
  fAdaptor->setAdditionalVisibleKeys(a, other);
  EXPECT_EQ(fAdaptor->parentOfAdditionalKey(photo), b);
  EXPECT_EQ(fAdaptor->parentOfAdditionalKey(other), a);
  fAdaptor->removeAdditionalVisibleKeys(b);
  EXPECT_FALSE(fAdaptor->parentOfAdditionalKey(photo).isValid());
  EXPECT_EQ(fAdaptor->parentOfAdditionalKey(other), a);
  fAdaptor->setShowFolderPreviews(false);
  EXPECT_FALSE(fAdaptor->parentOfAdditionalKey(other).isValid());
}

TEST_F(Containers, FolderPreviewsOffDrawNothing) {
  ZarvoBrowserCache* cache = new ZarvoBrowserCache();
  fAdaptor->setCache(cache);
  ZarvoBrowserRenderContext context;
  context.cellSize = QSize(150, 100);
  fAdaptor->setShowFolderPreviews(false);
  EXPECT_TRUE(fAdaptor->previewForFolder(fRootKey, &context, context.cellSize, 0).isNull());
  fAdaptor->setCache(nullptr);
  cache->Release();
}

TEST_F(Containers, SearchHidesMountParentsAndPrimesCaches) {
  // The fixture folder stands in for a mount parent: its own item goes, its photos stay.
  QVStorageVolumes::setMountParentFoldersForTesting({fRoot});
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->setCatalog(true);
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(fAdaptor->searchAdvanced(node.get(), false, nullptr, view), 0);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->contains(fRootKey));
  EXPECT_TRUE(view->contains(keyOf(jpeg(1))));
  for (const QVExploreKey& key : view->keys()) {
    const int type = fAdaptor->getTypeByID(key);
    if (type == kExploreItemFolder) { EXPECT_TRUE(fAdaptor->isContainer(key)); }
  }
  view->Release();
  QVStorageVolumes::setMountParentFoldersForTesting({});
  QVRef<QVExploreSearchNode> none;
  EXPECT_EQ(fAdaptor->searchAdvanced(none.get(), false, nullptr, view), 1005);
}

// Past the first screen's items the listing reads only types and paths: a photo there whose path
// is a mount parent is still hidden, a folder there still recorded as a container, and the order
// and the other items are the search's.
TEST_F(Containers, AListingPastTheFirstScreensItemsHidesAndRecordsAsBefore) {
  const QString folder = fRoot + "/many";
  ASSERT_TRUE(QDir().mkpath(folder + "/q_sub"));
  ASSERT_TRUE(QFile::copy(jpeg(1), folder + "/q_sub/in.jpg"));
  constexpr int kReadWhole = 512;  // the first items a listing reads whole (kept for the first screen)
  const int photos = kReadWhole + 8;
  for (int i = 0; i < photos; ++i)
    ASSERT_TRUE(QFile::copy(jpeg(1), folder + QStringLiteral("/p%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
  const QVExploreKey key = Catalogue(folder);
  ASSERT_TRUE(key.isValid());
  const QString hiddenPath = folder + QStringLiteral("/p%1.jpg").arg(photos - 3, 4, 10, QLatin1Char('0'));
  QVStorageVolumes::setMountParentFoldersForTesting({hiddenPath});
  ZarvoBrowserSortParams kit = fAdaptor->sortParams();
  kit.foldersAfter = true;  // the folder sorts among the names, after the photos
  fAdaptor->setSortParams(kit);
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->setParent(key);
  QVExploreResultView* searched = nullptr;
  QVRef<QVExploreSortParams> sort(fAdaptor->createSortParams(key));
  ASSERT_EQ(QVExploreService::sharedInstance()->searchAdvancedSync(node.get(), sort.get(), &searched), 0);
  QList<QVExploreKey> expected = searched->keys();
  searched->Release();
  ASSERT_EQ(expected.size(), photos + 1);
  const QVExploreKey hidden = keyOf(hiddenPath);
  QVExploreKey sub;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(folder + "/q_sub", true), &sub), 0);
  ASSERT_EQ(expected.indexOf(sub), photos);
  ASSERT_GT(expected.indexOf(hidden), kReadWhole);
  expected.removeOne(hidden);
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(fAdaptor->searchAdvanced(node.get(), false, nullptr, view), 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->keys(), expected);
  EXPECT_TRUE(fAdaptor->isContainer(sub));
  EXPECT_FALSE(fAdaptor->isContainer(expected.first()));
  EXPECT_EQ(fAdaptor->getTypeByID(expected[photos - 2]), int(kExploreItemPhoto));
  view->Release();
  QVStorageVolumes::setMountParentFoldersForTesting({});
}

TEST_F(Containers, SceneOfAFolderHasItsSubFoldersAndPhotos) {
  ZarvoBrowserControllerScene* scene = nullptr;
  ASSERT_EQ(fAdaptor->createScene(fRootKey, scene), 0);
  ASSERT_NE(scene, nullptr);
  const QList<QVExploreKey> keys = scene->keys();
  EXPECT_TRUE(keys.contains(keyOf(jpeg(1))));
  EXPECT_TRUE(keys.contains(keyOf(jpeg(12))));
  const QVExploreKey sub = fAdaptor->getObjectIDByPath(QVQtPath(fRoot + "/sub", true));
  EXPECT_TRUE(keys.contains(sub));
  EXPECT_TRUE(fAdaptor->isContainer(sub));
  // rekey moves the container mark and the cached type.
  const QVExploreKey moved(1, 777777);
  fAdaptor->rekey(sub, moved);
  EXPECT_TRUE(fAdaptor->isContainer(moved));
  EXPECT_FALSE(fAdaptor->isContainer(sub));
  EXPECT_EQ(fAdaptor->getTypeByID(moved), kExploreItemFolder);
  scene->Release();
}

TEST_F(Containers, LimitedExploringTakesTheFolderOnly) {
  const QString folder = fRoot + "/limited";
  ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
  ASSERT_TRUE(QFile::copy(jpeg(1), folder + "/top.jpg"));
  ASSERT_TRUE(QFile::copy(jpeg(2), folder + "/inner/below.jpg"));
  QVExploreKey key;
  ASSERT_EQ(fAdaptor->explorePath(QVQtPath(folder, true), QVQtPathFilter(), 0, true, 0, true, 100, nullptr, key), 0);
  EXPECT_TRUE(key.isValid());
  QList<QVExploreKey> children;
  ASSERT_EQ(QVExploreService::sharedInstance()->getChildren(key, &children), 0);
  EXPECT_TRUE(children.contains(keyOf(folder + "/top.jpg")));
  EXPECT_FALSE(QVPreviewSvc::sharedInstance()->isPaused());
}

}  // namespace
