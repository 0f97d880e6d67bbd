// The dialog that adds a keyword: its name (refused when empty, with a "|" or "<", or ending
// with "*"), whether it nests inside the selected keyword and whether the selected photos get it.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class BRAddKeywordDlg : public QDialog {
  Q_OBJECT

 public:
  // parent keyword (may be empty), whether photos are selected, parent widget.
  BRAddKeywordDlg(const QString& parentKeyword, bool photosSelected, QWidget* parent = nullptr);
  ~BRAddKeywordDlg() override;

  // Whether a typed name may be a keyword's level.
  static bool acceptsName(const QString& trimmed);

  void accept() override;

  QString keyword;  // the accepted name, trimmed; empty until accepted
  bool nestInside = true;
  bool addToSelected = true;

  QLineEdit* nameField() const { return fKeyword; }
  QCheckBox* nestBox() const { return fNest; }
  QCheckBox* addToSelectedBox() const { return fAddToSelected; }
  QDialogButtonBox* buttons() const { return fButtons; }
  // The message under the name after a refusal (hidden until then).
  QLabel* refusal() const { return fRefusal; }

 private:
  QLineEdit* fKeyword;
  QCheckBox* fNest;
  QCheckBox* fAddToSelected;
  QLabel* fRefusal;
  QDialogButtonBox* fButtons;
};
