// Which catalogue items the smart albums pane shows, and how it finds them.
#include "BRSmartAlbumsPaneModel.h"

#include "BRAlbumsPaneModelAlbumNode.h"
#include "CBaseCore.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVLog.h"

// Makes a row node only for a saved search; albumKeys does not filter by album type, so other
// smart albums are turned away here. An item of the wrong kind still reaches the hook, as null,
// while the logged failures return without calling it.
BRAlbumsPaneModelNode* BRSmartAlbumsPaneModel::createAlbumsPaneModelNode(
    BRAlbumsPaneModel* model, BRAlbumsPaneModelNode* parent, QVExploreBaseItem* item,
    const std::function<void(BRAlbumsPaneModelNode*)>& hook) {
  if (!model || !parent || !item) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return nullptr;
  }
  if (item->type() != kExploreItemSmartAlbum) {
    if (hook) hook(nullptr);
    return nullptr;
  }
  auto* smart = dynamic_cast<QVExploreSmartAlbum2*>(item);
  if (!smart) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return nullptr;
  }
  BRAlbumsPaneModelNode* node = nullptr;
  if (smart->albumType() == QVExploreSmartAlbum2::kSavedSearch) {
    node = new BRAlbumsPaneModelAlbumNode(model, parent);
    node->setExploreItem(item);
  }
  // The node already holds its item when the hook sees it; a smart album of another type arrives
  // as null.
  if (hook) hook(node);
  return node;
}

int BRSmartAlbumsPaneModel::albumKeys(QList<QVExploreKey>* keys) {
  QVExploreService* service = QVExploreService::sharedInstance();
  // Without a service the list stays untouched and the caller gets 1063.
  return service ? service->getAllSmartAlbums(keys) : 1063;
}
