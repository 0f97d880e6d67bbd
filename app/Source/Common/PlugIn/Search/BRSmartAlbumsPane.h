// The "Smart Albums" pane of the browse module's side column: the catalogue's saved searches; a
// click opens one's photos in the grid, "+" leads to the search window where smart albums are
// made, and each row's menu colours, edits (its search in the search window), deletes and renames
// the smart album, each but the edit as an undo step.
#pragma once

#include "BRAlbumsPane.h"

class QVExploreSearchNode;
class QVExploreSmartAlbum2;

class BRSmartAlbumsPane : public BRAlbumsPane {
  Q_OBJECT

 public:
  explicit BRSmartAlbumsPane(QWidget* parent = nullptr);
  ~BRSmartAlbumsPane() override;

  QMenu* makeRowMenu(const QPoint& point) override;
  void onCreateAlbumContextMenu() override;
  // The smart album's search in the search window's editor; accepted, it replaces the album's.
  void editAlbum(const QVExploreKey& key);
  // Stores node as the smart album's search (the editor's result): 0 or the catalogue's code.
  static int storeSearch(QVExploreSmartAlbum2* album, QVExploreSearchNode* node);
};
