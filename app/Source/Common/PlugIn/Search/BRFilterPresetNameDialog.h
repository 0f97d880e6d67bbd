// A small modal dialog asking a filter preset's name, admitting only characters a file name may
// hold; OK is enabled once the name is more than white space.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class BRFilterPresetNameDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BRFilterPresetNameDialog(QWidget* parent = nullptr);

  // The name as shown.
  QString filterPresetName() const;
  QLineEdit* nameEdit() const { return fName; }
  QPushButton* okButton() const { return fOk; }

 public slots:
  void textChangedSlot(const QString& text);

 private:
  QLineEdit* fName;
  QPushButton* fOk;
};
