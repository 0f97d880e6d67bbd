// The browse module's automation hooks.
#include "BRTestingUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "BRController.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "HMImageCachePurgeCmd.h"
#include "HMSourcesModel.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {

// A null module and a module without a controller both come out as null, so callers need to test
// just this one result.
BRController* TestingController(BRPlugin* browse) { return browse ? browse->browseController() : nullptr; }

// Reads the catalogue's item for the key and writes its facts as three lines of text. An invalid
// key, a missing service, a non-zero read code or a null item all end in an empty string.
QString TestingInfoFor(const QVExploreKey& key) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !key.isValid()) return {};
  QVExploreBaseItem* item = nullptr;
  if (catalogue->readCopy(key, 0, &item) != 0 || !item) return {};
  // The text is built before Release(), since the item's reference is given up there. The
  // three-argument arg() fills the markers in one pass, so a "%2" inside a file name is not
  // expanded again.
  const QString text = QStringLiteral("Name: %1\nPath: %2\nGUID: %3").arg(item->name(), item->path().path(), item->guid());
  item->Release();
  return text;
}

}  // namespace

BRTestingUtils::BRTestingUtils(BRPlugin* browse, QObject* parent) : QObject(parent), fBrowse(browse) {}

void BRTestingUtils::startTimer() { fTimer.start(); }

// elapsed() on a timer that was never started is undefined in Qt, hence the isValid() guard.
// Starting again restarts the count.
long BRTestingUtils::timeElapsed() const { return fTimer.isValid() ? long(fTimer.elapsed()) : 0; }

// Acts on the shared module and not on fBrowse, so it does not depend on the module this object
// was built with. Without a controller it does nothing.
void BRTestingUtils::useDiskCache(bool on) {
  if (BRController* controller = TestingController(BRPlugin::sharedInstance())) controller->setDiskCacheEnabled(on);
}

// Also works on the shared module. The command gets its cache and progress manager before purge()
// runs, and with no cache the method leaves before the command is built.
void BRTestingUtils::emptyDiskCache() {
  BRController* controller = TestingController(BRPlugin::sharedInstance());
  QVImageCache* cache = controller ? controller->browseCache() : nullptr;
  if (!cache) return;
  HMImageCachePurgeCmd purge(QObject::tr("Clearing the Browse Cache..."));
  purge.setCache(cache);
  purge.setProgress(ZarvoProgressMgr::sharedInstance());
  purge.purge(false, ZarvoMainWindow::activeWindow());
}

// The count is tested before keyAt(0), so index 0 is in range. The one key is passed twice: as the
// whole selection and as the second argument.
void BRTestingUtils::selectFirstPhoto() {
  BRController* controller = TestingController(fBrowse);
  BRGridController* grid = controller ? controller->gridController() : nullptr;
  if (!grid || grid->count() == 0) return;
  const QVExploreKey first = grid->keyAt(0);
  if (first.isValid()) grid->selectKeys({first}, first);
}

// sendEvent() delivers synchronously and does not take ownership, so the event can live on the
// stack; postEvent() would need one from the heap. No key release follows the press.
void BRTestingUtils::sendGridKey(int key) {
  BRController* controller = TestingController(fBrowse);
  BRGridController* grid = controller ? controller->gridController() : nullptr;
  if (!grid || !grid->view()) return;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
  QApplication::sendEvent(grid->view(), &press);
}

void BRTestingUtils::pageDown() { sendGridKey(Qt::Key_PageDown); }
void BRTestingUtils::pageUp() { sendGridKey(Qt::Key_PageUp); }

// Content that fits without scrolling has minimum equal to maximum, so it is at the top and at the
// end at once. With no grid or view both answers are false, unlike the detail view's.
bool BRTestingUtils::gridViewAtTop() const {
  BRController* controller = TestingController(fBrowse);
  BRGridController* grid = controller ? controller->gridController() : nullptr;
  const QScrollBar* bar = grid && grid->view() ? grid->view()->verticalScrollBar() : nullptr;
  return bar && bar->value() <= bar->minimum();
}

bool BRTestingUtils::gridViewAtEnd() const {
  BRController* controller = TestingController(fBrowse);
  BRGridController* grid = controller ? controller->gridController() : nullptr;
  const QScrollBar* bar = grid && grid->view() ? grid->view()->verticalScrollBar() : nullptr;
  return bar && bar->value() >= bar->maximum();
}

// With no controller or iterator there is nothing to step to, so this and detailViewAtEnd() both
// answer true.
bool BRTestingUtils::detailViewAtTop() const {
  BRController* controller = TestingController(fBrowse);
  BRDetailViewIterator* iterator = controller ? controller->detailViewIterator() : nullptr;
  return !iterator || !iterator->hasPrevious();
}

bool BRTestingUtils::detailViewAtEnd() const {
  BRController* controller = TestingController(fBrowse);
  BRDetailViewIterator* iterator = controller ? controller->detailViewIterator() : nullptr;
  return !iterator || !iterator->hasNext();
}

// Stops at the first visible photo whose entry is empty. A missing grid or preview service counts
// as nothing to wait for and gives true.
bool BRTestingUtils::filesInGridViewHavePreviews(bool, bool) const {
  BRController* controller = TestingController(fBrowse);
  BRGridController* grid = controller ? controller->gridController() : nullptr;
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  if (!grid || !previews) return true;
  for (const QVExploreKey& key : grid->visibleKeys()) {
    QVPreviewSvcEntry* entry = previews->checkCacheCopy(key);
    // A photo without an entry is passed over, not counted as lacking its picture: of three
    // visible photos, one without an entry and two with pictures still give true.
    if (!entry) continue;
    // The state is read first because the entry's reference is given up on the next step, before
    // either way out of the loop.
    const bool pictured = !entry->empty();
    entry->Release();
    if (!pictured) return false;
  }
  return true;
}

bool BRTestingUtils::filesInGridViewHaveLQPreviews() const { return filesInGridViewHavePreviews(true, false); }
bool BRTestingUtils::filesInGridViewHaveHQPreviews() const { return filesInGridViewHavePreviews(false, true); }

// The answer comes from trying to read the path's key as a folder, not from the sources model that
// addFavorite() changes. The copy serves only as proof and is released at once.
bool BRTestingUtils::isFolderFavorited(const QVQtPath& path) const {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey key;
  if (!catalogue || path.isEmpty() || catalogue->keyFromPath(path, &key) != 0 || !key.isValid()) return false;
  QVExploreBaseItem* folder = nullptr;
  if (catalogue->readFolderCopy(key, &folder) != 0 || !folder) return false;
  folder->Release();
  return true;
}

// Key validity is not tested here because TestingInfoFor() refuses an invalid key.
QString BRTestingUtils::exploreInfoForPath(const QVQtPath& path) const {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreKey key;
  if (!catalogue || path.isEmpty() || catalogue->keyFromPath(path, &key) != 0) return {};
  return TestingInfoFor(key);
}

// Only the view now showing is asked: the iterator's current photo in the detail view, else the
// grid's most selected key. A detail view without an iterator gives "" and does not fall back to
// the grid.
QString BRTestingUtils::exploreInfoForCurrentItem() const {
  BRController* controller = TestingController(fBrowse);
  if (!controller) return {};
  if (controller->isDetailView()) {
    BRDetailViewIterator* iterator = controller->detailViewIterator();
    return iterator ? TestingInfoFor(iterator->current()) : QString();
  }
  BRGridController* grid = controller->gridController();
  return grid ? TestingInfoFor(grid->mostSelectedKey()) : QString();
}

void BRTestingUtils::addFavorite(const QVQtPath& path) {
  if (HMSourcesModel* sources = HMSourcesModel::instance()) sources->addCatalog(path, EQVExploreCatalogPreviewPolicy(3));
}

void BRTestingUtils::removeFavorite(const QVQtPath& path) {
  if (HMSourcesModel* sources = HMSourcesModel::instance()) sources->removeCatalog(path);
}

// A missing catalogue service also answers false.
bool BRTestingUtils::startedWithCorruptDb() const {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  return catalogue && catalogue->wasDatabaseRestored();
}
