// The undo step of a preset category's delete.
#include "HMUndoCmdDeletePresetCategory.h"

#include <QCoreApplication>

#include <utility>

#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// Holds a snapshot of a category subtree so that a delete can be reversed and repeated. The
// constructor must run while the records still exist: it reads the tree once and keeps references,
// and undo later saves those same records back. Redo needs the uuid alone, and both leave their
// outcome in fLastResult.
HMUndoCmdDeletePresetCategory::HMUndoCmdDeletePresetCategory(QVNDService* service, const QString& uuid)
    : fService(QVRef<QVNDService>::Retain(service)), fUuid(uuid) {
  setText(QCoreApplication::translate("HMUndoCmdDeletePresetCategory", "Delete Category"));
  if (!service || uuid.isEmpty()) return;
  QList<QVNDPresetCategory*> tree;
  service->categoryTreeCopy(uuid, tree);
  for (QVNDPresetCategory* category : tree) {
    fCategories.append(QVRef<QVNDPresetCategory>(category));
    QList<QVNDPresetWrapper*> members;
    service->categoryMembersCopy(category->uuid(), members);
    // The program's presets are not deleted with a category: only the user's come back.
    for (QVNDPresetWrapper* preset : members)
      if (preset->factory())
        preset->Release();
      else
        fPresets.append(QVRef<QVNDPresetWrapper>(preset));
  }
}

HMUndoCmdDeletePresetCategory::~HMUndoCmdDeletePresetCategory() = default;

void HMUndoCmdDeletePresetCategory::undo() {
  // Cleared at each run, so the answer belongs to this undo and not to an earlier step.
  fLastResult = 0;
  if (!fService) return;
  // Parents before what lies in them, then the presets in their categories.
  for (const QVRef<QVNDPresetCategory>& category : std::as_const(fCategories))
    if (const int err = fService->saveCategory(category.get(), QString())) {
      QV_LOG_EVENT(err);
      // A failed save does not stop the loop, and the first code wins: 5 from a category and then
      // 7 from a preset leave 5.
      if (!fLastResult) fLastResult = err;
    }
  for (const QVRef<QVNDPresetWrapper>& preset : std::as_const(fPresets))
    if (const int err = fService->savePreset(preset.get(), true, QString())) {
      QV_LOG_EVENT(err);
      if (!fLastResult) fLastResult = err;
    }
}

void HMUndoCmdDeletePresetCategory::redo() {
  fLastResult = 0;
  // QUndoStack::push calls redo at once, when the delete is already done.
  if (!fPushed) {
    fPushed = true;
    return;
  }
  if (!fService || fCategories.isEmpty()) return;
  fLastResult = fService->deleteCategory(fUuid, QString());
  QV_LOG_EVENT(fLastResult);
}
