// The parts the Back Up Data and Restore Data dialogs share: the dialog's frame, its note and the
// row that shows the chosen file or folder with its Choose... button.
#pragma once

#include <QString>

class QDialog;
class QVBoxLayout;
class ZarvoButton;
class ZarvoLabel;

namespace HMUserDataDlgParts {

// Names, titles, colours and sizes the dialog; its outer layout (12-pixel margins).
QVBoxLayout* frame(QDialog* dialog, const QString& objectName, const QString& title, int width, int height);
// The wrapped note at the top ("mLabel").
ZarvoLabel* addNote(QDialog* dialog, QVBoxLayout* outer, const QString& text);
// The row "label  path  Choose...": the path's label ("mPath") and the button ("mChoose").
ZarvoLabel* addPathRow(QDialog* dialog, QVBoxLayout* outer, const QString& label, ZarvoButton** outChoose);
// The row "Cancel  action" at the bottom: Cancel rejects; the action ("objectName", the default
// button, off until the caller allows it) sets *accepted and accepts.
ZarvoButton* addButtons(QDialog* dialog, QVBoxLayout* outer, const QString& objectName, const QString& text,
                        bool* accepted);

}  // namespace HMUserDataDlgParts
