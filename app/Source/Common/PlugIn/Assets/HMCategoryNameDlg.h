// The name of a new extras category, asked in a small modal dialog whose field keeps out the
// characters a folder name may not hold.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;

class HMCategoryNameDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMCategoryNameDlg(QWidget* parent = nullptr);

  // Shows the dialog with initial typed and selected: true with the name as typed when it was
  // accepted; false (name untouched) when cancelled.
  bool run(const QString& initial, QString& name);
  QLineEdit* lineEdit() const { return fLineEdit; }

  // Tests: answers run() in place of the modal dialog (null: the dialog).
  static void setRunnerForTesting(std::function<bool(const QString& initial, QString& name)> runner);

 private:
  QLineEdit* fLineEdit = nullptr;
};
