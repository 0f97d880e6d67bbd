// The name question of a user snapshot ("Snapshot Name"): a name with a visible character that
// no other snapshot of the layer has, or the dialog stays open.
#pragma once

#include <QDialog>

class IUserSnapshotCtrlr;
class QLineEdit;

class PCUserSnapshotEditNameDlg : public QDialog {
  Q_OBJECT

 public:
  // Borrows the controller, which answers whether a name is taken.
  explicit PCUserSnapshotEditNameDlg(IUserSnapshotCtrlr* controller, QWidget* parent = nullptr);
  // The name as typed, blanks around it included (that is the name the model keeps).
  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const { return fLineEdit; }

 public slots:
  // Closes as accepted only for a name that is not empty once trimmed and not taken; else a
  // warning over the dialog, the text selected again.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  IUserSnapshotCtrlr* fController = nullptr;
  QLineEdit* fLineEdit = nullptr;
};
