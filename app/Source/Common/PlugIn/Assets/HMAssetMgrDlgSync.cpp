// The Extras Manager's hand-over of chosen extras to the sync service: a "Sync" context menu on
// an extras list, shown only with the developer switch, handing each item's files to the
// service (here a stand-in that only records them: nothing leaves the machine).
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QTimer>

#include "HMAssetItemModel.h"
#include "HMAssetMgrDlg.h"
#include "HMUtils.h"
#include "KTZAssetItem.h"
#include "QVConfig.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"

int32_t HMAssetMgrDlg::cloudAssetTypeOfKind(KTZAssetMgr::Kind kind) {
  switch (kind) {
    case KTZAssetMgr::kBorders:
      return 6;
    case KTZAssetMgr::kTextures:
      return 7;
    case KTZAssetMgr::kBackgrounds:
      return 8;
    case KTZAssetMgr::kCustomBrushes:
      return 9;
    case KTZAssetMgr::kColorTables:
      return 10;
    case KTZAssetMgr::kSunFlares:
      return 12;
    case KTZAssetMgr::kWatermarks:
      return 16;
    case KTZAssetMgr::kSkies:
      return 17;
    default:
      return 0;
  }
}

QList<KTZAssetItem*> HMAssetMgrDlg::selectedExtras(int tab) const {
  QList<KTZAssetItem*> items;
  if (tab < 0 || tab >= kTabs || !fExtras[tab].list || !fExtras[tab].items) return items;
  for (const QModelIndex& index : fExtras[tab].list->selectionModel()->selectedIndexes())
    if (KTZAssetItem* item = fExtras[tab].items->itemAt(index.row())) items << item;
  return items;
}

void HMAssetMgrDlg::onExtrasContextMenu(int tab, const QPoint& at) {
  if (!QVConfig::sharedInstance()->valueBool(QStringLiteral("browse"), QStringLiteral("sync_debug"))) return;
  auto* menu = new QMenu(QString(), fExtras[tab].list);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* sync = menu->addAction(tr("Sync"));
  const int32_t type = cloudAssetTypeOfKind(fExtras[tab].kind);
  // The items are read again when chosen: the list may have been reloaded meanwhile.
  connect(sync, &QAction::triggered, this, [this, tab, type] { syncExtras(selectedExtras(tab), type); });
  if (HMUtils::startupTraceEnabled()) {
    connect(menu, &QMenu::aboutToShow, menu, [menu, sync, tab] {
      QTimer::singleShot(0, menu, [menu, sync, tab] {
        const QRect place = menu->actionGeometry(sync).translated(menu->pos());
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: menu %1|Sync %2 %3 %4 %5")
                                                 .arg(tabName(tab))
                                                 .arg(place.x())
                                                 .arg(place.y())
                                                 .arg(place.width())
                                                 .arg(place.height()));
      });
    });
  }
  menu->popup(fExtras[tab].list->viewport()->mapToGlobal(at));
}

int HMAssetMgrDlg::syncExtras(const QList<KTZAssetItem*>& items, int32_t assetType) {
  QVDevivIzuvara* service = QVDevivIzuvara::sharedInstance();
  // Only an account the service is signed in to takes extras.
  if (!service || service->clientGUID().isEmpty()) return 0;
  int handed = 0;
  for (KTZAssetItem* item : items) {
    if (!item) continue;
    const KTZAssetPath& path = item->path();
    _QVDevivIzuvaraExtraParams params;
    params.path = QVQtPath(item->filePath());
    params.supportType = path.standardType;
    params.smallPath = path.smallType ? QVQtPath(item->smallFilePath()) : QVQtPath();
    params.smallSupportType = path.smallType;
    params.location = path.user ? 2 : 1;
    // The category chain from the kind's folder in, its levels joined by "/".
    params.category = path.category;
    params.assetType = assetType;
    const int result = service->storeExtra(params);
    if (result != 0 && result != 1007) QVLogEvent(result, __FILE__, __LINE__);
    if (result == 0) ++handed;
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("extras: synced %1 of %2 items").arg(handed).arg(items.size()));
  return handed;
}
