// The pieces the self-tests' dialogs are made of: a row of a label, a folder's path shown and its
// "Select..." button, and the traces that place a dialog and its fields on the screen.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QTextEdit;
class QWidget;

namespace HMSelfTestDialogParts {

// A row "LABEL  [path]  Select..." added to the layout; its text box and button handed back. The
// button's place is traced as the field of its object name.
void addFolderRow(QWidget* owner, QBoxLayout* layout, const QString& objectName, const QString& label,
                  const QString& textName, const QString& buttonName, QTextEdit** outText, QPushButton** outButton);
// Traces "selftest: dialog TITLE X Y W H" (the title's blanks as "-") for the dialog and
// "selftest: field NAME X Y W H" for a field while the trace is on.
void traceDialog(QDialog* dialog);
void traceField(QWidget* field, const QString& name);
// Shows a path in a field.
void showPath(QTextEdit* field, const QString& path);

}  // namespace HMSelfTestDialogParts
