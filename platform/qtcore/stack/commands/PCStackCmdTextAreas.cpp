// The text areas' undo step.
#include "PCStackCmdTextAreas.h"

#include <QCoreApplication>
#include <utility>

#include "QVCoreStackDocCtrlr.h"

// Undoes changes to the text areas by swapping the document's whole list of settings, whatever the
// kind of change; the kind only picks the history text. The constructor reads the old list from
// the document, so the command must be built before the new list is put there.
QString PCStackCmdTextAreas::historyText(Change change) {
  switch (change) {
    case Change::kAdded:
      return QCoreApplication::translate("QObject", "Text Added");
    case Change::kEdited:
      return QCoreApplication::translate("QObject", "Text Edited");
    case Change::kMoved:
      return QCoreApplication::translate("QObject", "Text Move");
    case Change::kDeleted:
      return QCoreApplication::translate("QObject", "Text Deleted");
    case Change::kReordered:
      return QCoreApplication::translate("QObject", "Text Reordered");
    case Change::kDuplicated:
      return QCoreApplication::translate("QObject", "Text Duplicated");
  }
  return QString();
}

PCStackCmdTextAreas::PCStackCmdTextAreas(QVCoreStackDocCtrlr* docCtrlr, Change change,
                                         std::vector<QVCoreStackSettingsForTextElement> after)
    : QVCoreStackUndoCmdLayer(docCtrlr), fChange(change), fAfter(std::move(after)) {
  if (docCtrlr) fBefore = docCtrlr->textSettings();
  setText(historyText(change));
}

void PCStackCmdTextAreas::apply(const std::vector<QVCoreStackSettingsForTextElement>& areas) {
  if (!docCtrlr()) return;
  docCtrlr()->setTextSettings(areas);
  // Called after the settings are in place, so whoever is told reads the new list.
  docCtrlr()->textChanged(true);
}

void PCStackCmdTextAreas::undo() { apply(fBefore); }

void PCStackCmdTextAreas::redo() {
  // When the flag is set the first redo changes nothing, and later ones apply the new list.
  if (takeSkipFirstRedo()) return;
  apply(fAfter);
}
