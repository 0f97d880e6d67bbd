// The dialog that asks for one item's new name, or a new subfolder's: the name offered with its
// base name selected, the reason a typed name cannot be taken shown under it live, OK only for a
// name that can; for a subfolder, whether the selected items move or are copied into it.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class HMRenameDialog : public QDialog {
  Q_OBJECT

 public:
  // problem: why a typed name cannot be taken ("" when it can), asked at each change.
  using Checker = std::function<QString(const QString& name)>;
  // addSubfolder: the dialog names a new subfolder (current is the name proposed, itself an answer)
  // and, when offerTransfer, offers to move or copy the selected items into it ("Add Subfolder",
  // the choice remembered for the next time).
  HMRenameDialog(QWidget* parent, const QString& current, Checker problem, bool addSubfolder = false,
                 bool offerTransfer = false);
  // The name typed, and what the dialog says of it now ("" when it can be taken).
  QString name() const;
  QString problem() const;
  // Whether OK may be pressed.
  bool acceptable() const;
  QLineEdit* nameField() const { return fName; }
  // The subfolder's choice: at most one of the two (both false outside that mode).
  bool moveToSubfolder() const;
  bool copyToSubfolder() const;

 private:
  void check();
  Checker fChecker;
  QLineEdit* fName = nullptr;
  QLabel* fProblem = nullptr;
  QDialogButtonBox* fButtons = nullptr;
  QCheckBox* fMove = nullptr;
  QCheckBox* fCopy = nullptr;
  QString fCurrent;
  bool fAddSubfolder = false;
};
