// The dialog that asks for one item's new name: the current name offered with its base name
// selected, the reason a typed name cannot be taken shown under it live, OK only for a name taken.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class HMRenameDialog : public QDialog {
  Q_OBJECT

 public:
  // problem: why a typed name cannot be taken ("" when it can), asked at each change.
  using Checker = std::function<QString(const QString& name)>;
  HMRenameDialog(QWidget* parent, const QString& current, Checker problem);
  // The name typed, and what the dialog says of it now ("" when it can be taken).
  QString name() const;
  QString problem() const;
  // Whether OK may be pressed.
  bool acceptable() const;
  QLineEdit* nameField() const { return fName; }

 private:
  void check();
  Checker fChecker;
  QLineEdit* fName = nullptr;
  QLabel* fProblem = nullptr;
  QDialogButtonBox* fButtons = nullptr;
  QString fCurrent;
};
