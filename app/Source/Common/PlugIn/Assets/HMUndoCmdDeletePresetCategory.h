// The undo step of a preset category's delete: what the delete takes (the category, every
// category below it and the user's presets they hold) is copied before it, and its undo keeps
// them all again under their own uuids.
#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

#include "CBaseCore.h"

class QVNDPresetCategory;
class QVNDPresetWrapper;
class QVNDService;

class HMUndoCmdDeletePresetCategory : public QUndoCommand {
 public:
  // Copies the category of that uuid with what lies below it (nothing for an unknown one).
  HMUndoCmdDeletePresetCategory(QVNDService* service, const QString& uuid);
  ~HMUndoCmdDeletePresetCategory() override;

  // Pushed once the delete is done (by the caller, who pushes only a delete the store took): the
  // first redo does nothing, a later one deletes again.
  void undo() override;
  void redo() override;

  // What the step would bring back.
  int categoryCount() const { return int(fCategories.size()); }
  int presetCount() const { return int(fPresets.size()); }
  // The answer of the last undo or redo (0 when it was done).
  int lastResult() const { return fLastResult; }

 private:
  QVRef<QVNDService> fService;
  QString fUuid;
  QList<QVRef<QVNDPresetCategory>> fCategories;  // the category first, parents before children
  QList<QVRef<QVNDPresetWrapper>> fPresets;      // the user's, with their categories
  bool fPushed = false;
  int fLastResult = 0;
};
