// The sync devices' roots, read from the sync service.
#include "BRCloudSyncTreeViewModel.h"

#include "QVDevivIzuvara.h"

void BRCloudSyncTreeViewModel::refreshRootNodes() {
  clearTree();
  // The devices come from the account; without a running service there are none to list.
  setInitialized();
  emit rowsShown();
}
