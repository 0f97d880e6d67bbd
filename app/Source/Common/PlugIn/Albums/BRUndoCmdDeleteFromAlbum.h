// Takes photos out of an album and out of every album inside it, or out of every album that
// holds them, as one undo step on a worker thread under the progress window; undo puts each
// photo back into exactly the albums it was taken from.
#pragma once

#include <QList>
#include <QMap>
#include <QUndoCommand>

#include "BRAlbumThreadCmd.h"
#include "QVExploreKey.h"

class IBRController;

class BRUndoCmdDeleteFromAlbum : public BRAlbumThreadCmd, public QUndoCommand {
 public:
  BRUndoCmdDeleteFromAlbum(IBRController* controller, const QVExploreKey& album, const QList<QVExploreKey>& keys);
  // Out of every album that holds them.
  BRUndoCmdDeleteFromAlbum(IBRController* controller, const QList<QVExploreKey>& keys);

  void redo() override;
  void undo() override;
  int result() const { return fResult; }
  // The photos the last redo took out, by album.
  QMap<QVExploreKey, QList<QVExploreKey>> removed() const { return fRemoved; }

 protected:
  int work() override;

 private:
  int takeOut();
  int takeOutOfEveryAlbum();
  int putBack();

  IBRController* fController;
  QVExploreKey fAlbum;
  QList<QVExploreKey> fKeys;
  QMap<QVExploreKey, QList<QVExploreKey>> fRemoved;
  bool fUndoing = false;
  int fResult = 0;
};
