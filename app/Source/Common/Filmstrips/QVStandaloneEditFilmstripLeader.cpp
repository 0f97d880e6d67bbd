// The data source of the stand-alone edit filmstrip.
#include "QVStandaloneEditFilmstripLeader.h"

#include "BRModelAdaptor.h"
#include "HMBrowseMetadataDelegate.h"
#include "HMConstants.h"
#include "HMPhotoSettingsLookup.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "IFilmstripFollower.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVStandaloneItemEditHandler.h"

QVStandaloneEditFilmstripLeader::QVStandaloneEditFilmstripLeader() : fEditHandler(new QVStandaloneItemEditHandler()) {}

QVStandaloneEditFilmstripLeader::~QVStandaloneEditFilmstripLeader() {
  fEditHandler->Release();
  if (fView) fView->Release();
}

ZarvoBrowserItemEditHandler* QVStandaloneEditFilmstripLeader::editHandler() { return fEditHandler; }

ZarvoBrowserMetadataDelegate* QVStandaloneEditFilmstripLeader::metadataDelegate() {
  return new HMBrowseMetadataDelegate(this, 100);
}

uint32_t QVStandaloneEditFilmstripLeader::settingsBits(const QVExploreKey& key) const {
  // The list's adaptor, which the light browser hands the leader, is its stand-alone browse model.
  if (!fAdaptor || !key.isValid() || !QVExploreService::isPhotoAnalog(fAdaptor->getTypeByID(key))) return 0;
  return HMPhotoSettingsLookup::sharedInstance()->lookupPhotoSettings(key);
}

bool QVStandaloneEditFilmstripLeader::photoHasSettings(const QVExploreKey& key) { return settingsBits(key) != 0; }

bool QVStandaloneEditFilmstripLeader::photoHasStelvoSettings(const QVExploreKey& key) {
  return (settingsBits(key) & HMPhotoSettingsLookup::kNoiseReductionBit) != 0;
}

void QVStandaloneEditFilmstripLeader::setDatasetView(QVExploreResultView* view) {
  if (view) view->AddRef();
  if (fView) fView->Release();
  fView = view;
  if (fFollower) fFollower->datasetChanged();
}

void QVStandaloneEditFilmstripLeader::updateEditFilmstripItem(const QVExploreKey& key) {
  fCalls.append(QStringLiteral("updateEditFilmstripItem"));
  if (fFollower) fFollower->itemChanged(key);
}

void QVStandaloneEditFilmstripLeader::invalidateFilmstripPreview(const QVExploreKey& key) {
  if (!key.isValid()) return;
  fCalls.append(QStringLiteral("invalidateFilmstripPreview"));
  // A new serial makes every picture cached for the photo stale.
  if (fAdaptor) fAdaptor->makeSerial(fAdaptor->getObjectGuidByID(key));
  if (fFollower) fFollower->newImageAvailable(key);
}

QImage QVStandaloneEditFilmstripLeader::image(const QVExploreKey& key, const QSize& size,
                                              ZarvoBrowserRenderContext* context, bool, bool& available, int& serial) {
  available = true;
  serial = 0;
  if (!fAdaptor) return {};
  return fAdaptor->getPhotoImage(key, size, context, false, false, available, serial);
}

QString QVStandaloneEditFilmstripLeader::label(const QVExploreKey& key, ZarvoBrowserLabelType type) {
  if (!fView || !fView->contains(key) || !QVExploreService::sRunning) return {};
  QVExploreBaseItem* item = nullptr;
  if (QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadNoDisk, &item) != 0 || !item) return {};
  QString text;
  {
    QVExploreItemLocker lock(item);
    const int32_t itemType = item->type();
    if (type == 23 &&
        (itemType == kExploreItemPhoto || itemType == kExploreItemVersion || itemType == kExploreItemVideo)) {
      auto* media = static_cast<QVExploreMediaItem*>(item);
      text = QStringLiteral("%1x%2").arg(media->width()).arg(media->height());
    } else {
      text = item->name().isEmpty() ? item->path().filename() : item->name();
    }
  }
  item->Release();
  return text;
}

void QVStandaloneEditFilmstripLeader::selectionChanged(const QVExploreKey& key) {
  if (key.isValid()) openDocFromFilmStrip(key);
}

void QVStandaloneEditFilmstripLeader::doubleClick(const QVExploreKey& key) {
  if (fDoubleClick) fDoubleClick(key);
}

int QVStandaloneEditFilmstripLeader::openDocFromFilmStrip(const QVExploreKey& key) {
  // An open runs event loops: a selection made meanwhile (the same thread) is dropped.
  if (fOpening.exchange(true)) return 0;
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = false; }
  } done{fOpening};
  fCalls.append(QStringLiteral("open %1").arg(key.show()));
  int rc = 0;
  if (openForTesting) {
    rc = openForTesting(key);
  } else if (HMPluginMgr* plugins = HMPluginMgr::sharedInstance()) {
    if (key.isValid()) {
      rc = plugins->openDoc(key);
    } else {
      HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDBrowse);
      plugins->switchToPluginID(info);
    }
  }
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

QVQtPath QVStandaloneEditFilmstripLeader::getObjectPathByID(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVQtPath path;
  if (service) {
    if (service->pathFromKey(key, &path) != 0) path = QVQtPath();
    service->Release();
  }
  return path;
}

QVExploreKey QVStandaloneEditFilmstripLeader::getObjectIDByPath(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVExploreKey key;
  if (service) {
    if (service->keyFromPath(path, &key) != 0) key = QVExploreKey();
    service->Release();
  }
  return key;
}

int QVStandaloneEditFilmstripLeader::serial(const QVExploreKey& key) { return fAdaptor ? fAdaptor->serial(key) : 0; }
