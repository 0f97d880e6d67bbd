// Renames one album or smart album as an undo step; undo gives back the name it had before the first rename.
#pragma once

#include <QString>
#include <QUndoCommand>

#include "QVExploreKey.h"

class IBRController;

class BRUndoCmdRenameAlbum : public QUndoCommand {
 public:
  BRUndoCmdRenameAlbum(IBRController* controller, const QVExploreKey& album);

  void setNewName(const QString& name) { fNewName = name; }
  void redo() override;
  void undo() override;
  int result() const { return fResult; }

 private:
  int write(const QString& name, bool keepOld);

  IBRController* fController;
  QVExploreKey fAlbum;
  QString fNewName;
  QString fOldName;
  int fResult = 0;
};
