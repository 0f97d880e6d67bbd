// The "Cloud Sync" pane: the devices of the user's sync account and their folders. Until the sync
// service reports itself online, a restored state and a location to select wait.
#pragma once

#include <QJsonObject>
#include <QTimer>

#include <atomic>
#include <functional>

#include "BRSourcesPaneCtrlr.h"

class BRSourcesTreeViewNode;

class BRCloudSyncPaneCtrlr : public BRSourcesPaneCtrlr {
  Q_OBJECT

 public:
  BRCloudSyncPaneCtrlr();

  // Before the service is online only kept; applied once when it comes online.
  void restoreState(const QJsonObject& state, bool apply) override;
  // Before the service is online the request waits (the last one wins) and 0 is returned; it is
  // served at the first 100 ms tick after the service came online.
  int selectLocation(const QString& guid, bool expand, bool emitSignals, bool scroll) override;
  // Asks twice, then takes the device off the account: the node shows disabled at once.
  void removeSyncDevice(BRSourcesTreeViewNode* node);
  // Whether "Remove Device..." may be offered: a sync service that can publish, and a network.
  static bool canRemoveDevices();

  bool isOnline() const { return fOnline.load(); }
  const QString& pendingLocation() const { return fPendingGuid; }
  const QJsonObject& savedState() const { return fSavedState; }

  // Tests: whether the network is reachable, instead of asking the system.
  static void setNetworkForTesting(std::function<bool()> reachable);

 public slots:
  void onSyncOnline();
  void onSelectLocationTimer();

 protected:
  BRSourcesTreeViewModel* createViewModel(BRSourcesSharedModel* shared) override;
  QString title() const override { return tr("Cloud Sync"); }
  QString traceName() const override { return QStringLiteral("cloudsync"); }
  void saveExpanded(bool open) override;
  int initializeSelf() override;
  // No add button, so nothing is ever dropped on the pane.
  void dropTargetEventSlot(const QStringList&) override {}
  void showContextMenu(const QPoint& at, const QModelIndex& index) override;

 private:
  QJsonObject fSavedState;
  QTimer fSelectTimer;
  QString fPendingGuid;
  bool fPendingExpand = false;
  bool fPendingEmit = false;
  bool fPendingScroll = false;
  std::atomic<bool> fOnline{false};
};
