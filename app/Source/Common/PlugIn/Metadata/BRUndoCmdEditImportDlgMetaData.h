// The undoable change of what the import dialog's metadata pane shows (a preset applied there):
// no photo is written; undo shows the pane's previous metadata again.
#pragma once

#include <QUndoCommand>

class BRMetaDataPaneBase;
class QVExploreMetadataProperties;

class BRUndoCmdEditImportDlgMetaData : public QUndoCommand {
 public:
  // Takes a reference of record and a copy of what pane shows now (none when it shows nothing).
  BRUndoCmdEditImportDlgMetaData(BRMetaDataPaneBase* pane, QVExploreMetadataProperties* record);
  ~BRUndoCmdEditImportDlgMetaData() override;

  // The pane shows the fields the new record sets.
  void redo() override;
  // The pane shows every field of the previous record again (nothing without one).
  void undo() override;

 private:
  BRMetaDataPaneBase* fPane;
  QVExploreMetadataProperties* fRecord = nullptr;
  QVExploreMetadataProperties* fPrevious = nullptr;
};
