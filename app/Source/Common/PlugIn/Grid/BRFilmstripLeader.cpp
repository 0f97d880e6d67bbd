// The browse grid's filmstrip leader.
#include "BRFilmstripLeader.h"

#include <QPointer>
#include <QTimer>

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "HMBrowseMetadataDelegate.h"
#include "HMConstants.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "IBRController.h"
#include "QVLog.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserControllerScene.h"

namespace {

// The grid hands the strip's selection to the browse controller this long after it changed.
constexpr int kFilmstripSelectionDelayMs = 10;

}  // namespace

BRFilmstripLeader::BRFilmstripLeader(IBRController* controller, BRModelAdaptor* model, BRGridController* grid)
    : fController(controller), fModel(model), fGrid(grid) {}

BRFilmstripLeader::~BRFilmstripLeader() {
  // Gives back the one reference that setDatasetView keeps; the controller, model and grid are
  // borrowed and stay untouched.
  if (fView) fView->Release();
}

// An empty key stands for both cases without an answer: no controller (as after detach) and a
// controller that has no location.
QVExploreKey BRFilmstripLeader::location() {
  BRViewLocation* where = fController ? fController->location() : nullptr;
  return where ? where->key() : QVExploreKey();
}

void BRFilmstripLeader::setDatasetView(QVExploreResultView* view) {
  // The new view is retained before the old one is released, so that passing the view already held
  // cannot end it: a count of 1 goes to 2 and back to 1, where the other order would touch 0. A
  // null view just drops the old one.
  if (view) view->AddRef();
  if (fView) fView->Release();
  fView = view;
  reloadFilmstrip();
}

void BRFilmstripLeader::reloadFilmstrip() {
  IFilmstripFollower* strip = follower();
  if (!strip) return;
  // The strip shows the grid's own scene: the same keys in the same order (a grouped JPEG stays
  // hidden behind its RAW), shared, never copied per key.
  auto* controller = dynamic_cast<ZarvoBrowserController*>(strip);
  // Only a follower that is a ZarvoBrowserController takes the scene, and only when it holds
  // another one; any other follower just gets the datasetChanged below.
  if (controller && fGrid && controller->scene() != fGrid->scene()) controller->setScene(fGrid->scene(), false);
  strip->datasetChanged();
}

void BRFilmstripLeader::setShowVideos(bool show) {
  if (show == fShowVideos) return;
  fShowVideos = show;
  reloadFilmstrip();
}

QImage BRFilmstripLeader::image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context,
                                bool quick, bool& available, int& serial) {
  if (!fModel) return {};
  fModel->setFilmstripPreviewSize(size);
  if (!fModel->isContainer(key)) return fModel->getPhotoImage(key, size, context, quick, false, available, serial);
  // A folder's or album's cell, as the grid draws it: the picture of the photo standing for it,
  // else a folder's icon.
  QVExploreKey photo = fModel->containerPreviewKey(key);
  // Without a chosen picture for the container, the first of its additional visible keys stands
  // in; with neither, photo stays invalid and no photo is asked for.
  if (!photo.isValid()) {
    const QList<QVExploreKey> shown = fModel->getAdditionalVisibleKeys(key);
    if (!shown.isEmpty()) photo = shown.first();
  }
  QImage picture;
  if (photo.isValid()) {
    // The photo's availability goes into a local, so a folder's cell does not take on the state of
    // the photo standing for it; the caller's available keeps its value. The serial, however, is
    // the photo's.
    bool photoAvailable = true;
    picture = fModel->getPhotoImage(photo, size, context, quick, false, photoAvailable, serial);
  }
  // Catches both a container without a photo and a photo that gave no picture.
  if (picture.isNull()) picture = fModel->getDefaultFolderImage(size);
  return picture;
}

QString BRFilmstripLeader::label(const QVExploreKey& key, ZarvoBrowserLabelType type) {
  return fModel ? fModel->labelForItem(key, type) : QString();
}

QVExploreKey BRFilmstripLeader::parent(const QVExploreKey& key) {
  return fModel ? fModel->parent(key) : QVExploreKey();
}

bool BRFilmstripLeader::isContainer(const QVExploreKey& key) { return fModel && fModel->isContainer(key); }

bool BRFilmstripLeader::isVideo(const QVExploreKey& key) { return fModel && fModel->isVideo(key); }

QVQtPath BRFilmstripLeader::getObjectPathByID(const QVExploreKey& key) {
  return fModel ? fModel->getObjectPathByID(key) : QVQtPath();
}

QVExploreKey BRFilmstripLeader::getObjectIDByPath(const QVQtPath& path) {
  return fModel ? fModel->getObjectIDByPath(path) : QVExploreKey();
}

int BRFilmstripLeader::serial(const QVExploreKey& key) { return fModel ? fModel->serial(key) : 0; }

// Redraws the selected cells, tells the controller later, then stores the key and opens it. An
// invalid key is stored too but opens nothing here, whereas doubleClick passes it on and so can
// switch to the browse module.
void BRFilmstripLeader::selectionChanged(const QVExploreKey& key) {
  if (fGrid) {
    if (fGrid->isActive()) {
      for (const QVExploreKey& selected : fGrid->selectionKeys())
        if (fGrid->isVisibleKey(selected)) fGrid->scheduleBrowserItemUpdate(selected);
    }
    QPointer<BRGridController> grid(fGrid);
    IBRController* controller = fController;
    // The grid is the timer's context, so the call is dropped if the grid is destroyed within the
    // 10 ms. The lambda captures copies and not this, so it does not depend on the leader still
    // being there.
    QTimer::singleShot(kFilmstripSelectionDelayMs, fGrid, [grid, controller] {
      if (grid && controller) controller->onFilmstripSelectionChanged();
    });
  }
  HMSettings::sharedInstance()->setBrowseLastMostSelectedKey(key);
  if (key.isValid()) openDocFromFilmStrip(key);
}

void BRFilmstripLeader::doubleClick(const QVExploreKey& key) {
  if (fGrid && fGrid->isActive()) {
    emit fGrid->itemDoubleClicked(key);
    return;
  }
  openDocFromFilmStrip(key);
}

ZarvoBrowserItemEditHandler* BRFilmstripLeader::editHandler() { return fGrid ? fGrid->editHandler() : nullptr; }

ZarvoBrowserMetadataDelegate* BRFilmstripLeader::metadataDelegate() { return new HMBrowseMetadataDelegate(this, 100); }

bool BRFilmstripLeader::photoHasSettings(const QVExploreKey& key) {
  return fController && fController->photoHasSettings(key);
}

bool BRFilmstripLeader::photoHasGroupedRawPlusJpg(const QVExploreKey& key) {
  return fGrid && fGrid->photoHasGroupedRawPlusJpg(key);
}

bool BRFilmstripLeader::photoHasStelvoSettings(const QVExploreKey& key) {
  return fController && fController->photoHasStelvoSettings(key);
}

void BRFilmstripLeader::setCacheHints(const QList<QVExploreKey>& keys) {
  if (!fGrid) return;
  // The strip's keys are marked as not purgeable first, then the grid brings its own visible keys
  // up to date.
  if (ZarvoBrowserCache* cache = fGrid->cache()) cache->setPurgeable(keys, false);
  fGrid->updateVisibleKeyCache();
}

void BRFilmstripLeader::openDocFromFilmStrip(const QVExploreKey& key) {
  // Waits at most 1 ms. The mutex is not recursive, so a call made from inside openDoc or
  // switchToPluginID on the same thread also fails here and returns, instead of deadlocking.
  if (!fOpenLock.tryLock(1)) return;
  if (key.isValid()) {
    const int rc = HMPluginMgr::sharedInstance()->openDoc(key);
    // A result of 1007 is passed over without a log entry; other non-zero results are logged, and
    // none reaches the caller.
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  } else {
    HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDBrowse);
    HMPluginMgr::sharedInstance()->switchToPluginID(info);
  }
  fOpenLock.unlock();
}

void BRFilmstripLeader::forgetRenderContext(ZarvoBrowserRenderContext* context) {
  if (fModel) fModel->forgetRenderContext(context);
}

void BRFilmstripLeader::detach() {
  // The view's reference is kept until the destructor, and the follower stays attached. The
  // methods test these three pointers before use, which is what makes clearing them enough.
  fController = nullptr;
  fModel = nullptr;
  fGrid = nullptr;
}

void BRFilmstripLeader::setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) {
  if (!fModel) return;
  fModel->setPhotoThumbnail(key, picture);
  // The strip is told after the model has the picture, so a cell that asks again gets the new one.
  // The follower is read once into a local, so the test and the call use the same pointer.
  if (IFilmstripFollower* strip = follower()) strip->newImageAvailable(key);
}
