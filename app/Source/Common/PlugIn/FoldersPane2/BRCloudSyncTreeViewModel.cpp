// The sync devices' roots, read from the sync service.
#include "BRCloudSyncTreeViewModel.h"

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
