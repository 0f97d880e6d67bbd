// The sync devices' roots, read from the sync service.
#include "BRCloudSyncTreeViewModel.h"

#include <QApplication>
#include <QStyle>

#include "QVDevivIzuvara.h"

void BRCloudSyncTreeViewModel::refreshRootNodes() {
  clearTree();
  // The account's other devices the shared model has built (the rest come with their results);
  // signed out there are none.
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  QList<QPair<QString, QVDevivIzuvara::ClientData>> clients;
  if (engine && engine->canBrowseDevices() && engine->getClients(clients) == 0) {
    const QString self = engine->clientGUID();
    for (const auto& client : std::as_const(clients))
      if (client.first != self && sharedModel()->exists(client.first)) addRootNode(client.first);
  }
  setInitialized();
  emit rowsShown();
}

QIcon BRCloudSyncTreeViewModel::iconFor(const BRSourcesSharedModel::t_SourceData& data, bool isRoot) const {
  if (!data.cloudClient) return BRSourcesTreeViewModel::iconFor(data, isRoot);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return QIcon();
  const QIcon computer = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  if (data.deviceType == QLatin1String("Computer")) return computer;
  // The style has no telephone of its own: the desktop theme's, else the computer.
  if (data.deviceType == QLatin1String("Mobile")) return QIcon::fromTheme(QStringLiteral("phone"), computer);
  return QIcon();
}
