// The light browser controller's stand-alone edit filmstrip (resize and noise reduction): its
// item list and leader handed to the window's filmstrip, and the editions' fast cache collection.
#include "BLCtrlr.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVImageCacheCollection.h"
#include "QVStandaloneEditFilmstripController.h"
#include "QVStandaloneEditFilmstripLeader.h"
#include "QVStandaloneEditItemController.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstripModel.h"

QVImageCacheCollection* BLCtrlr::createStandaloneCacheCollection() {
  return QVImageCacheCollection::createFastCacheCollection(fCacheParams,
                                                           QVImageCacheCollection::kCollectionKindFastStandalone);
}

void BLCtrlr::initializeEditFilmstrip() {
  // The list and leader are made once; a later call hands them to the window's strip again.
  if (!fItemController) {
    fItemController = new QVStandaloneEditItemController();
    fLeader = new QVStandaloneEditFilmstripLeader();
    fLeader->setModelAdaptor(fItemController->modelAdaptor());
  }
  KTZHost* window = HMUtils::mainHost();
  KTZFilmstrip* strip = window ? window->filmstrip() : nullptr;
  if (!strip && fHost) strip = fHost->filmstrip();
  if (!strip) return;
  ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  theme.cellLayoutKind = HMHostConfig::sharedInstance()->resizeStandalone() ? 10 : 7;
  strip->setCellStyle(&theme);
  strip->setLeader(fLeader);
}

void BLCtrlr::forgetEditFilmstripForTesting() {
  // The window's strip may still hold the leader: it must not reach the list's adaptor after it.
  if (fLeader) fLeader->setModelAdaptor(nullptr);
  delete fItemController;
  fItemController = nullptr;
  if (fLeader) fLeader->Release();
  fLeader = nullptr;
}

BRModelAdaptor* BLCtrlr::standaloneBrowseModel() const {
  return fItemController ? fItemController->modelAdaptor() : nullptr;
}

void BLCtrlr::invalidateFilmstripPreview(const QVExploreKey& key) {
  if (fLeader) fLeader->invalidateFilmstripPreview(key);
}

ZarvoFilmstrip::ControllerFactory BLCtrlr::createStandaloneFilmstripController() {
  return [](ZarvoGraphicsView* view, ZarvoBrowserModel* model, QObject* parent) -> ZarvoFilmstripController* {
    auto* strip = qobject_cast<ZarvoFilmstripModel*>(model);
    return strip ? new QVStandaloneEditFilmstripController(view, strip, parent) : nullptr;
  };
}
