// Moves albums into another album or to the top level as one undo step; undo puts each back
// where it lay before the first move.
#pragma once

#include <QList>
#include <QMap>
#include <QUndoCommand>

#include "QVExploreKey.h"

class IBRController;

class BRUndoCmdMoveAlbum : public QUndoCommand {
 public:
  // target: the album to move them into; invalid for the top level.
  BRUndoCmdMoveAlbum(IBRController* controller, const QVExploreKey& target, const QList<QVExploreKey>& albums);

  // True when the move can be pushed: a catalogue, a target that is an album (or none) and at
  // least one album.
  bool preflight();
  void redo() override;
  void undo() override;
  int result() const { return fResult; }

 private:
  // Puts album under parent (invalid: the top level); an album into itself or one inside it is
  // refused by the catalogue (1005).
  int moveAlbum(const QVExploreKey& album, const QVExploreKey& parent, bool record);

  IBRController* fController;
  QVExploreKey fTarget;
  QList<QVExploreKey> fAlbums;
  QMap<QVExploreKey, QVExploreKey> fEarlierParents;  // as before the first redo; invalid: top level
  int fResult = 0;
};
