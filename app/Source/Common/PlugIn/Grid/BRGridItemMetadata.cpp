// The grid cells' badges: the colour-label vocabulary a grid lends its cells, the set-up of a
// cell when the kit makes or binds it, and the badge record (rating, label, flag, marks, video
// duration, a folder's display colour) filled from the catalogue.
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "BRGridControllerBase.h"
#include "BRModelAdaptor.h"
#include "BRUtils.h"
#include "BrowserItem.h"
#include "IBRController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVExploreVideo.h"
#include "QVLog.h"
#include "QVQtBrowseUtils.h"
#include "ZarvoBrowserModelItem.h"

namespace {

void GridItemMetadataLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

void BRGridControllerBase::loadMetadataOptions() {
  mLabelColors = QVQtBrowseUtils::supportedColorList();
  mLabelShortcuts.clear();
  mLabelIcons.clear();
  mLabelColorMap.clear();
  for (const auto& pair : std::as_const(mLabelColors)) {
    mLabelShortcuts.append(BRUtils::colorShortcut(pair.first));
    mLabelIcons.append(BRUtils::makeMetadataColorLabelIcon(pair.first));
    mLabelColorMap.insert(pair.first, BRUtils::getMetadataColorFromLabel(pair.first));
  }
  // The names of the other label sets: a colour, but no shortcut, icon or menu entry.
  static const char* const kOtherLabels[] = {"Winner", "Winner alt", "Superior", "Superior alt", "Typical",
                                             "Typical alt", "Extras", "Trash", "Second", "Approved",
                                             "Select", "Review", "To Do"};
  for (const char* name : kOtherLabels) {
    const QString label = QString::fromLatin1(name);
    mLabelColorMap.insert(label, BRUtils::getMetadataColorFromLabel(label));
  }
}

void BRGridControllerBase::finishItemInit(BrowserItem* item, ZarvoBrowserModelItem* modelItem) {
  if (!item) return;
  ZarvoBrowserController::finishItemInit(item, modelItem);
  item->setLabelVocabulary(BRUtils::makeLabelPopupCallback());
  connect(this, &ZarvoBrowserController::browseItemSelectionChanged, item, &BrowserItem::onSelectionChanged,
          Qt::UniqueConnection);
}

void BRGridControllerBase::configureBrowserItem(BrowserItem* item, ZarvoBrowserModelItem* modelItem) {
  if (!item) return;
  item->setShowRotateControl(false);
  const QVExploreKey key = modelItem ? modelItem->key() : QVExploreKey();
  if (!key.isValid()) {
    item->setShowMetaDataControls(false);
    item->setItemFlag(false);
    return;
  }
  item->setLabelVocabulary([this](QList<std::pair<QString, QString>>& colors, QList<QKeySequence>& shortcuts,
                                  QList<QIcon>& icons, QMap<QString, QColor>& colorMap) {
    colors = mLabelColors;
    shortcuts = mLabelShortcuts;
    icons = mLabelIcons;
    colorMap = mLabelColorMap;
  });
  // The kit's part: edit handler, label places, texts and the badge record (setBrowserItemMetaData).
  ZarvoBrowserController::configureBrowserItem(item, modelItem);
  if (slowScrolling() && mModelAdaptor) {
    const QVQtPath path = mModelAdaptor->getObjectPathByID(key);
    const int type = mModelAdaptor->getTypeByID(key);
    const QString suffix = path.suffix().toLower();
    const bool editorDocument = suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
    if (QVExploreService::isPhotoAnalog(type) && !editorDocument && mShowRotateControl) item->setShowRotateControl(true);
  }
  item->setShowMetaDataControls(mShowMetadataControls);
  item->setItemFlag(mItemFlag);
}

void BRGridControllerBase::setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!item) return;
  const QVExploreKey key = item->key();
  if (!mExploreSvc || !key.isValid() || !mModelAdaptor) return;
  item->setEditHandler(editHandler());
  const int type = mModelAdaptor->getTypeByID(key);
  if (QVExploreService::isPhotoAnalog(type) || mExploreSvc->isVideoAnalog(key)) {
    BItemMetadataParams params;
    const int rc = getMetadataParams(key, params);
    if (rc == 0) {
      fMetadataRetries.remove(key);
      setBrowserItemMetaDataSelf(params, key);
      item->setMetadata(params);
      if (scheduleUpdate) scheduleBrowserItemUpdate(key);
    } else if (rc == 1016) {
      // No record yet: the kit asks again once the catalogue has had time to read the file.
      retryMetadataLater(key);
    } else if (rc != 1007) {
      QVLogEvent(rc, __FILE__, __LINE__);
    }
    return;
  }
  QVExploreBaseItem* container = nullptr;
  const int rc = mExploreSvc->readCopy(key, 0, &container);
  GridItemMetadataLog(rc, __FILE__, __LINE__);
  if (!container) return;
  // The catalogue keeps no display colour of folders and albums yet: the record stays empty.
  BItemMetadataParams params;
  container->Release();
  item->setMetadata(params);
  if (scheduleUpdate) scheduleBrowserItemUpdate(key);
}

void BRGridControllerBase::retryMetadataLater(const QVExploreKey& key) {
  // Paced, and a bounded number of times: a file whose record never comes (unreadable, gone)
  // must neither spin the event loop nor flood the cataloguer; the catalogue's change message
  // updates the cell when the record is written later.
  int& tries = fMetadataRetries[key];
  if (++tries > kMetadataRetries) return;
  fMetadataRetryKeys.insert(key);
  if (fMetadataRetryQueued) return;
  fMetadataRetryQueued = true;
  QTimer::singleShot(kMetadataRetryMs, this, [this] {
    fMetadataRetryQueued = false;
    const QSet<QVExploreKey> keys = std::exchange(fMetadataRetryKeys, {});
    for (const QVExploreKey& key : keys) scheduleBrowserItemMetaDataUpdate(key);
  });
}

int BRGridControllerBase::getMetadataParams(const QVExploreKey& key, BItemMetadataParams& params) {
  if (!mModelAdaptor || !mExploreSvc) return 1026;
  QVExploreMetadataProperties* record = nullptr;
  int rc = mModelAdaptor->getMetaData(key, record);
  if (rc != 0) {
    GridItemMetadataLog(rc, __FILE__, __LINE__);
    if (record) record->Release();
    return rc;
  }
  if (!record) return 1016;
  QVRef<QVExploreMetadataProperties> held(record);
  params.video = mExploreSvc->isVideoAnalog(key);
  // The host catalogue's develop settings come with its migration cache (not built): none.
  params.hostCatalogData = false;

  QVExploreBaseItem* item = nullptr;
  const int read = mExploreSvc->readCopy(key, 0, &item);
  QVRef<QVExploreBaseItem> itemRef(item);
  if (params.video) {
    if (read == 0 && item && item->type() == kExploreItemVideo) {
      QVExploreItemLocker lock(item);
      params.duration = BRUtils::formatVideoDuration(static_cast<QVExploreVideo*>(item)->durationMs());
    }
  } else {
    params.hasSettings = mController && mController->photoHasSettings(key) ? 1 : 0;
    params.stelvoSettings = photoHasStelvoSettings(key);
  }
  if (mShowMetadataControls) {
    // The marks as the catalogue keeps them (its edits write the item; the record holds what the
    // file said when it was read): the item's, else the record's.
    const bool media = read == 0 && item && (item->type() == kExploreItemPhoto || item->type() == kExploreItemVersion ||
                                              item->type() == kExploreItemVideo);
    if (media) {
      auto* mediaItem = static_cast<QVExploreMediaItem*>(item);
      QVExploreItemLocker lock(item);
      params.rating = mediaItem->rating();
      params.userFlag = BRUtils::convertUserFlag(mediaItem->userFlags() & 6);
      params.label = QVariant(BRUtils::labelNameFromNumber(mediaItem->label()));
    } else {
      QVExploreMetadataLocker lock(record);
      params.rating = record->hasRating() ? record->rating() : 0;
      params.userFlag = BRUtils::convertUserFlag(record->hasUserFlag() ? record->userFlag() : 0);
      params.label = QVariant(record->label());
    }
  }
  params.rawPlusJpg = photoHasGroupedRawPlusJpg(key);
  if (read == 0 && item) {
    QVExploreItemLocker lock(item);
    params.version = item->type() == kExploreItemVersion;
    params.missing = !item->exists();
    if (item->type() == kExploreItemPhoto) {
      auto* photo = static_cast<QVExplorePhoto*>(item);
      params.layered = photo->layerCount() > 1 || photo->path().isQVPhoto();
    }
    if (item->isVirtual() && QVDevivIzuvara::sharedInstance() && QVDevivIzuvara::sharedInstance()->isEnabled())
      params.cloudProxy = true;
  }
  return 0;
}
