// The undoable step that makes folders catalogued folders: redo checks and marks each folder in
// turn (stopping at the first refused), undo unmarks exactly the folders that redo marked.
#pragma once

#include <QList>
#include <QUndoCommand>

#include "QVExploreFolder.h"
#include "QVQtPath.h"

class IBRController;
class BRSourcesPaneCtrlr;

class BRUndoCmdAddCatalogFolder : public QUndoCommand {
 public:
  BRUndoCmdAddCatalogFolder(IBRController* controller, BRSourcesPaneCtrlr* pane, const QList<QVQtPath>& folders,
                            bool openAfterAdd);
  void redo() override;
  void undo() override;

  EQVExploreCatalogPreviewPolicy previewPolicy = EQVExploreCatalogPreviewPolicy(3);
  // 0 publishes nothing.
  int publishPolicy = 0;
  const QList<QVQtPath>& addedFolders() const { return mAddedFolders; }

 private:
  BRSourcesPaneCtrlr* mPane;
  IBRController* mController;
  bool mOpenAfterAdd;
  QList<QVQtPath> mFolders;
  QList<QVQtPath> mAddedFolders;
};
