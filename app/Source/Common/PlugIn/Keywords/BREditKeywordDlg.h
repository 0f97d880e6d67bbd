// The dialog that renames a keyword's last level: its parent levels stay; blanks alone are
// refused with a warning.
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class BREditKeywordDlg : public QDialog {
  Q_OBJECT

 public:
  explicit BREditKeywordDlg(QWidget* parent = nullptr);
  ~BREditKeywordDlg() override;

  // Shows the dialog for keyword (one trailing "|" dropped); when the user confirms a different
  // keyword, writes it into keyword (the parent levels, then the typed last level as typed) and
  // answers true.
  bool editKeyword(QString& keyword);

  QLineEdit* nameField() const { return fKeyword; }
  QLabel* caption() const { return fCaption; }
  QDialogButtonBox* buttons() const { return fButtons; }

 public slots:
  void onOkay();

 private:
  QLabel* fCaption;
  QLineEdit* fKeyword;
  QDialogButtonBox* fButtons;
};
