// The form both missing-source dialogs share: a word-wrapped label over a frame that holds the
// Locate button, a stretch and the dialog's button box.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;

struct BRMissingSourceForm {
  QLabel* label = nullptr;
  QPushButton* locate = nullptr;
  QDialogButtonBox* buttons = nullptr;
};

// Lays the form out in dialog (application modal, 424 x 144) and names its widgets.
BRMissingSourceForm BRMakeMissingSourceForm(QDialog* dialog, const QString& labelName, const QString& text,
                                            const QString& locateName, const QString& locateText);
