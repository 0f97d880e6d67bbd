// The sync pane's controller: the waits until the service is online, the device menu and the
// removal of a device with its two questions.
#include "BRCloudSyncPaneCtrlr.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "BRCloudSyncTreeViewModel.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeView.h"
#include "BRSourcesTreeViewNode.h"
#include "BRUtils.h"
#include "HMSettings.h"
#include "IBRController.h"
#include "QVDevivIzuvara.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtNetwork.h"
#include "QVWidgets.h"
#include "ZarvoMessageBox.h"

namespace {

// Holds requests back until the sync service is online and then passes them to the base class.
// restoreState and selectLocation store what they were given; onSyncOnline sets fOnline and
// applies the saved state, while a waiting selection is picked up by a timer that starts itself
// again until fOnline is set. The context menu leads to the removal of a device, which needs two
// confirmations before the service is called. This function keeps the tests' network check in a
// local static, created at first use.
std::function<bool()>& NetworkForTesting() {
  static std::function<bool()> reachable;
  return reachable;
}

// The caller passes its own line, so the log entry points to the failing call and not to this
// helper.
void SyncPaneLog(int rc, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, line);
}

}  // namespace

BRCloudSyncPaneCtrlr::BRCloudSyncPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRCloudSyncPaneCtrlr")) {
  // Single shot, because each tick decides whether another is needed; once the selection is served
  // the timer stays quiet.
  fSelectTimer.setSingleShot(true);
  fSelectTimer.setInterval(100);
  connect(&fSelectTimer, &QTimer::timeout, this, &BRCloudSyncPaneCtrlr::onSelectLocationTimer);
}

BRSourcesTreeViewModel* BRCloudSyncPaneCtrlr::createViewModel(BRSourcesSharedModel* shared) {
  return new BRCloudSyncTreeViewModel(shared);
}

int BRCloudSyncPaneCtrlr::initializeSelf() {
  // Queued, so the slot runs from the event loop of this object's thread even when the signal is
  // emitted on another thread.
  if (BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton())
    connect(shared, &BRSourcesSharedModel::syncOnline, this, &BRCloudSyncPaneCtrlr::onSyncOnline, Qt::QueuedConnection);
  return 0;
}

void BRCloudSyncPaneCtrlr::restoreState(const QJsonObject& state, bool) { fSavedState = state; }

void BRCloudSyncPaneCtrlr::onSyncOnline() {
  // Set before the restore, so that a selectLocation call made while the state is applied goes
  // straight through instead of waiting for the timer.
  fOnline.store(true);
  BRSourcesPaneCtrlr::restoreState(fSavedState, true);
  fSavedState = QJsonObject();
}

int BRCloudSyncPaneCtrlr::selectLocation(const QString& guid, bool expand, bool emitSignals, bool scroll) {
  if (fOnline.load()) return BRSourcesPaneCtrlr::selectLocation(guid, expand, emitSignals, scroll);
  fPendingGuid = guid;
  fPendingExpand = expand;
  fPendingEmit = emitSignals;
  fPendingScroll = scroll;
  // Starting a running timer begins its 100 ms anew. The 0 returned below says only that the
  // request was kept; the real result appears later, and only in the log.
  fSelectTimer.start();
  return 0;
}

void BRCloudSyncPaneCtrlr::onSelectLocationTimer() {
  if (!fOnline.load()) {
    fSelectTimer.start();
    return;
  }
  // The base class is named explicitly, so this goes directly to the selection without passing the
  // online check again.
  SyncPaneLog(BRSourcesPaneCtrlr::selectLocation(fPendingGuid, fPendingExpand, fPendingEmit, fPendingScroll),
                     __LINE__);
  fPendingGuid.clear();
  fPendingExpand = fPendingEmit = fPendingScroll = false;
}

void BRCloudSyncPaneCtrlr::saveExpanded(bool open) {
  HMSettings::sharedInstance()->setBrowseCloudSyncPaneExpanded(open);
}

void BRCloudSyncPaneCtrlr::setNetworkForTesting(std::function<bool()> reachable) {
  NetworkForTesting() = std::move(reachable);
}

bool BRCloudSyncPaneCtrlr::canRemoveDevices() {
  QVDevivIzuvara* sync = QVDevivIzuvara::sharedInstance();
  const bool network = NetworkForTesting() ? NetworkForTesting()() : QVQtNetwork::isReachable();
  return sync && sync->canPublish() && network;
}

void BRCloudSyncPaneCtrlr::showContextMenu(const QPoint& at, const QModelIndex& index) {
  BRSourcesTreeViewNode* node = viewModel() ? viewModel()->nodeFromIndex(index) : nullptr;
  if (!node) return;
  QVExploreKey key;
  if (QVExploreService* service = QVExploreService::sharedInstance()) {
    QVExploreBaseItem* record = nullptr;
    QVExploreKey guidKey;
    // Two steps lead from the node's GUID to its record. If either fails, key keeps its default
    // value and the menu still opens.
    int rc = service->keyForGuid(node->guid(), &guidKey);
    if (rc == 0) rc = service->readFolderCopy(guidKey, &record);
    SyncPaneLog(rc, __LINE__);
    if (record) {
      // The key is taken before Release, since the record may not outlive it.
      key = record->key();
      record->Release();
    }
  }
  QMenu* menu = QVWidgetsCreateStyledMenu(QString(), nullptr);
  QMenu* colors = QVWidgetsCreateStyledMenu(tr("Color"), menu);
  menu->addMenu(colors);
  IBRController* browse = controller();
  BRUtils::populateColorMenu(
      colors, key,
      [browse](const QVExploreKey& picked, const QString& label) {
        if (browse) SyncPaneLog(browse->saveLabel({picked}, label), __LINE__);
      },
      nullptr, true, true);
  menu->addSeparator();
  QAction* remove = menu->addAction(tr("Remove Device..."));
  remove->setEnabled(canRemoveDevices());
  // The menu runs its own event loop, in which the tree may be rebuilt; this reference keeps the
  // node alive for the action until the menu is deleted.
  node->AddRef();
  connect(remove, &QAction::triggered, this, [this, node] { removeSyncDevice(node); });
  BRSourcesTreeView* view = treeView();
  // The position is in the viewport's coordinates and is mapped to the screen; without a view it
  // is used as given.
  menu->exec(view ? view->viewport()->mapToGlobal(at) : at);
  delete menu;
  node->Release();
}

void BRCloudSyncPaneCtrlr::removeSyncDevice(BRSourcesTreeViewNode* node) {
  if (!node) return;
  const QString service = QString::fromLatin1(QVDevivIzuvara::kMarketingName);
  const QString title = tr("Remove %1").arg(node->displayName());
  QWidget* parent = controller() ? controller()->hostWindow() : nullptr;
  ZarvoMessageBox first(title,
                        tr("This will remove the device from %1. Any original photos published from the device will "
                           "be removed from %1 cloud storage. Make sure you have downloaded any important photos "
                           "before you remove this device. This operation cannot be undone.")
                            .arg(service),
                        parent);
  first.setStandardButtons(QMessageBox::Cancel);
  first.setDefaultButton(QMessageBox::Cancel);
  QAbstractButton* removeButton = first.addButton(tr("Remove"), QMessageBox::AcceptRole);
  first.exec();
  // Remove is a custom button, so it is recognised by its pointer rather than by exec's result.
  // Cancel, Escape and closing the box all end here.
  if (first.clickedButton() != removeButton) return;
  // Any answer other than Yes, closing the box included, leaves the device alone.
  if (ZarvoMessageBox::question(parent, title,
                                tr("Removing \"%1\" will permanently delete all original photos from this device on "
                                   "%2 cloud storage. Are you sure?")
                                    .arg(node->displayName(), service),
                                QMessageBox::No | QMessageBox::Yes) != QMessageBox::Yes)
    return;
  // The row is disabled and redrawn before the service is called, so the user sees the change
  // without waiting for the call.
  node->enabled = false;
  if (viewModel()) viewModel()->layoutChanged();
  SyncPaneLog(QVDevivIzuvara::sharedInstance()->removeClient(node->guid(), true), __LINE__);
}
