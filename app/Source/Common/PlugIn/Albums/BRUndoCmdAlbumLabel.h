// Gives an album or a smart album a colour label (or takes it away) as one undo step.
#pragma once

#include <QUndoCommand>

#include "QVExploreKey.h"

class BRUndoCmdAlbumLabel : public QUndoCommand {
 public:
  // label: 0 none, 1 red to 5 purple.
  BRUndoCmdAlbumLabel(const QVExploreKey& album, int32_t label);
  void redo() override;
  void undo() override;
  int result() const { return fResult; }

 private:
  int write(int32_t label, bool keepOld);

  QVExploreKey fAlbum;
  int32_t fLabel;
  int32_t fOldLabel = -1;  // -1 until the first redo read it
  int fResult = 0;
};
