// The import dialog pane's metadata change and its undo.
#include "BRUndoCmdEditImportDlgMetaData.h"

#include "BRMetaDataPaneBase.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"

BRUndoCmdEditImportDlgMetaData::BRUndoCmdEditImportDlgMetaData(BRMetaDataPaneBase* pane,
                                                               QVExploreMetadataProperties* record)
    : fPane(pane), fRecord(record) {
  if (fRecord) fRecord->AddRef();
  if (QVExploreMetadataProperties* shown = fPane ? fPane->currentMetadata() : nullptr) {
    {
      QVExploreMetadataLocker lock(shown);
      fPrevious = shown->copy();
    }
    shown->Release();
  }
}

BRUndoCmdEditImportDlgMetaData::~BRUndoCmdEditImportDlgMetaData() {
  if (fRecord) fRecord->Release();
  if (fPrevious) fPrevious->Release();
}

void BRUndoCmdEditImportDlgMetaData::redo() {
  if (fPane) fPane->setMetadata(fRecord, false);
}

void BRUndoCmdEditImportDlgMetaData::undo() {
  if (fPane && fPrevious) fPane->setMetadata(fPrevious, true);
}
