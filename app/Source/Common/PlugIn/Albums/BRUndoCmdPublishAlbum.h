// Publishes an album and every album nested in it to the sync account, or takes them back, as
// one undo step; the catalogue keeps each one's published state and the pane its badge.
#pragma once

#include <QList>
#include <QUndoCommand>

#include "QVExploreKey.h"

class BRAlbumsPane;

class BRUndoCmdPublishAlbum : public QUndoCommand {
 public:
  // pane (may be null) shows the badges; publish false takes the albums back.
  BRUndoCmdPublishAlbum(BRAlbumsPane* pane, const QVExploreKey& album, bool publish, int policy = 1);
  void redo() override;
  void undo() override;
  // 0, the sync service's code (1025 while it is not available: nothing was changed), or the
  // catalogue's.
  int result() const { return fResult; }
  // The albums the first run found, the album first.
  const QList<QVExploreKey>& albums() const { return fAlbums; }
  // A command already run once before it is pushed: the history's first redo does nothing.
  void skipNextRedo() { fSkipNextRedo = true; }

 private:
  int loadAlbumsToPublish();
  int run(bool publish);
  int markAlbumPublished(const QVExploreKey& key, bool publish);

  BRAlbumsPane* fPane;
  QVExploreKey fAlbum;
  bool fPublish;
  int fPolicy;
  QList<QVExploreKey> fAlbums;
  int fResult = 0;
  bool fSkipNextRedo = false;
};
