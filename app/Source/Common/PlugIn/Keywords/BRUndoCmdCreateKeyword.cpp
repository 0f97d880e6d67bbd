// The create-keyword step.
#include "BRUndoCmdCreateKeyword.h"

#include "BRGridController.h"
#include "BRKeywordsPane.h"
#include "BRUndoCmdEditMetaData.h"
#include "IBRController.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Creates one keyword as an undoable step and can tag photos with it. redo normalises the joined
// path, notes whether the catalogue lacked it, adds it, refreshes the pane and then runs a nested
// metadata edit. undo relies on what the last redo left in fCreated, fMade and fEdit, so redo must
// have run first.
BRUndoCmdCreateKeyword::BRUndoCmdCreateKeyword(BRKeywordsPane* pane, const QString& parentKeyword,
                                               const QString& keyword, const QList<QVExploreKey>& photos)
    : fParent(parentKeyword), fKeyword(keyword), fPhotos(photos), fPane(pane) {}

// The nested edit belongs to this step and is on no undo stack; it is null when no redo has tagged
// photos.
BRUndoCmdCreateKeyword::~BRUndoCmdCreateKeyword() { delete fEdit; }

QString BRUndoCmdCreateKeyword::makeKeyword() const {
  if (fParent.isEmpty()) return fKeyword;
  // "Places" and "Rome" give "Places|Rome"; a parent already ending in the bar, "Places|", gives
  // the same path.
  return fParent + (fParent.endsWith(QLatin1Char('|')) ? QString() : QStringLiteral("|")) + fKeyword;
}

void BRUndoCmdCreateKeyword::redo() {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return;
  const QStringList normal = service->normalizeKeywordsToMKL({makeKeyword()});
  // An empty answer yields an empty string here, which skips both the adding and the tagging.
  fCreated = normal.value(0);
  fMade = false;
  if (!fCreated.isEmpty()) {
    QVExploreHierarchicalKeywordsModel* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
    // Must be asked before addKeyword, or a new keyword would look like an old one and undo would
    // leave it behind. Without a model the answer stays false, so undo keeps the keyword.
    fMade = model && !model->contains(fCreated);
    if (model) model->Release();
    if (const int rc = service->addKeyword(fCreated, true); rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
  }
  service->Release();
  if (fPane) {
    fPane->reloadKeywords(fCreated);
    fPane->onStatsRefresh();
  }
  if (!fPhotos.isEmpty() && !fCreated.isEmpty()) {
    IBRController* controller = fPane ? fPane->controller() : nullptr;
    // A redo after an undo builds a fresh edit from the newly normalised path, so the earlier one
    // has to go first.
    delete fEdit;
    fEdit = new BRUndoCmdEditMetaData(controller, controller ? controller->gridController() : nullptr, fPhotos,
                                      BREditMetaDataMsg(BREditMetaDataTypeAddKeywords, QStringList{fCreated}));
    fEdit->redo();
  }
}

void BRUndoCmdCreateKeyword::undo() {
  // The photos first: the keyword leaves the list only when this step made it, and none carries it.
  if (fEdit) fEdit->undo();
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (service && fMade && !fCreated.isEmpty()) {
    if (const int rc = service->restoreKeywords({}, {}, {fCreated}, QStringLiteral("BRUndoCmdCreateKeyword")); rc != 0)
      QVLogEvent(rc, __FILE__, __LINE__);
  }
  if (service) service->Release();
  if (fPane) {
    fPane->reloadKeywords(QString());
    fPane->onStatsRefresh();
  }
}
