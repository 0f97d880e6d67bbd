// Where dialogs keep their window geometry and the divider positions of their splitters,
// stored by whoever implements this interface.
#pragma once

class QDialog;

class IQVDialogSettings {
 public:
  virtual ~IQVDialogSettings() = default;
  // Applies what was saved for the dialog's class; nothing saved, nothing changes.
  virtual void restoreGeometry(QDialog* dialog) = 0;
  virtual void saveGeometry(const QDialog* dialog) = 0;
};
