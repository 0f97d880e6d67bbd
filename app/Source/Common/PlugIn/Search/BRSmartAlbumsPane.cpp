// The smart albums pane: its row menu, "+" and the edit of a smart album's search.
#include "BRSmartAlbumsPane.h"

#include <QCursor>
#include <QMenu>
#include <QToolButton>

#include <memory>

#include "BRAlbumsPaneModelNode.h"
#include "BRAlbumsPaneTreeView.h"
#include "BRSearchDlg.h"
#include "BRSmartAlbumsPaneModel.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSmartAlbum2.h"
#include "QVLog.h"

// Adapts the shared albums pane to smart albums by passing it their kind, texts and model, and
// adds the create menu, the row menu and the editing of an album's search. Creating hands over to
// the shared search window. Editing reads the album anew by key, runs a modal editor on its search
// tree and passes a changed tree to storeSearch, which writes it through the service. The album's
// search node is read and set under an item lock.
BRSmartAlbumsPane::BRSmartAlbumsPane(QWidget* parent)
    : BRAlbumsPane(parent,
                   Kind{QStringLiteral("BRSmartAlbumsPane"), tr("Smart Albums"), QStringLiteral("smartalbums"),
                        kExploreItemSmartAlbum, tr("Click + button to create a Smart Album"), false},
                   [](QObject* owner) { return new BRSmartAlbumsPaneModel(owner); }) {}

BRSmartAlbumsPane::~BRSmartAlbumsPane() { stopListening(); }

void BRSmartAlbumsPane::onCreateAlbumContextMenu() {
  QMenu* menu = tracedMenu(QStringLiteral("smartAlbumsCreateMenu"), QStringLiteral("create menu"));
  menu->addAction(tr("Create Smart Album..."), this, [] { BRSearchDlg::sharedInstance()->showSearchWindow(); });
  // Opens at the lower left corner of the add button, or at the cursor when there is no button.
  menu->popup(addButton() ? addButton()->mapToGlobal(QPoint(0, addButton()->height())) : QCursor::pos());
}

// Returns null for a point off the rows and for a row that is not a smart album. The menu is a
// child of the pane.
QMenu* BRSmartAlbumsPane::makeRowMenu(const QPoint& point) {
  const QModelIndex index = tree()->indexAt(point);
  BRAlbumsPaneModelNode* node = index.isValid() ? model()->nodeFromIndex(index) : nullptr;
  if (!node || !node->item() || node->item()->type() != kExploreItemSmartAlbum) return nullptr;
  // The actions run after this method has returned, so they hold their own reference to the item,
  // not the row's pointer.
  QVRef<QVExploreBaseItem> item = QVRef<QVExploreBaseItem>::Retain(node->item());
  const QVExploreKey key = node->getUniqueId();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("smartAlbumsRowMenu"));
  addColorMenu(menu, key);
  menu->addSeparator();
  menu->addAction(tr("Edit..."), this, [this, key] { editAlbum(key); });
  QAction* remove = menu->addAction(tr("Delete"), this, [this, item] { onDeleteAlbum(item.get()); });
  remove->setEnabled(node->canDelete());
  QAction* rename = menu->addAction(tr("Rename"), this, [this, item] { initiatiateRenameAlbum(item.get()); });
  rename->setEnabled(node->canRename());
  return menu;
}

void BRSmartAlbumsPane::editAlbum(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return;
  QVExploreBaseItem* read = nullptr;
  int rc = service->readSmartAlbumCopy(key, &read);
  // Owns the item from here on, even if rc is an error; album below is just a view of it.
  QVRef<QVExploreBaseItem> item(read);
  auto* album = dynamic_cast<QVExploreSmartAlbum2*>(read);
  if (rc != 0 || !album) {
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return;
  }
  QVExploreSearchNode* node = nullptr;
  {
    // Held just long enough to take a reference, and released before the modal editor opens.
    QVExploreItemLocker lock(album);
    node = album->searchNode();
    if (node) node->AddRef();
  }
  QVRef<QVExploreSearchNode> before(node);
  // The editor is the search window's own, modal, for this search alone.
  std::unique_ptr<BRSearchDlg> editor(BRSearchDlg::openEditor(this, nullptr));
  editor->setWindowTitle(tr("Edit Smart Album"));
  QVExploreSearchNode* edited = before.get();
  // The comparison is by pointer: getting the same node back counts as no change, and nothing is
  // stored.
  if (!editor->edit(&edited) || !edited || edited == before.get()) return;
  QVRef<QVExploreSearchNode> result(edited);
  rc = storeSearch(album, result.get());
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
}

int BRSmartAlbumsPane::storeSearch(QVExploreSmartAlbum2* album, QVExploreSearchNode* node) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !album || !node) return service ? 1005 : 1063;
  // Marks the tree before it is attached, so the update already sees it as a smart album's search.
  node->setKind(QVExploreSearchNode::kKindDialogSmartAlbum);
  {
    QVExploreItemLocker lock(album);
    album->setSearchNode(node);
  }
  return service->update(album, 0, QStringLiteral("BRSmartAlbumsPane"));
}
