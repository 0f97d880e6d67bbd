// A change of the photo's text areas as one undo step: the areas before and after, put back by
// undo and applied again by redo, named by what happened to them ("Text Added", "Text Edited" ...).
#pragma once

#include <QString>
#include <vector>

#include "QVCoreStackSettingsForTextElement.h"
#include "QVCoreStackUndoCmdLayer.h"

class PCStackCmdTextAreas : public QVCoreStackUndoCmdLayer {
 public:
  enum class Change { kAdded, kEdited, kMoved, kDeleted, kReordered, kDuplicated };
  // The history text of a change.
  static QString historyText(Change change);

  // The areas before are the document's now; after are those the step leaves (applied by the
  // push's redo unless the change is already made: setSkipFirstRedo).
  PCStackCmdTextAreas(QVCoreStackDocCtrlr* docCtrlr, Change change, std::vector<QVCoreStackSettingsForTextElement> after);

  Change change() const { return fChange; }
  const std::vector<QVCoreStackSettingsForTextElement>& before() const { return fBefore; }
  const std::vector<QVCoreStackSettingsForTextElement>& after() const { return fAfter; }

  void undo() override;
  void redo() override;

 private:
  void apply(const std::vector<QVCoreStackSettingsForTextElement>& areas);
  Change fChange;
  std::vector<QVCoreStackSettingsForTextElement> fBefore;
  std::vector<QVCoreStackSettingsForTextElement> fAfter;
};
