// The second box of a sync reset: how long it will take at least, and the word "Reset" typed to
// let it go ahead. Its decision: 0 cancel, 1 confirmed, 2 back.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class BRResetConfirmDlg : public QDialog {
  Q_OBJECT

 public:
  struct Result {
    int decision = 0;
  };
  explicit BRResetConfirmDlg(QWidget* parent = nullptr);
  static bool run(Result& result, QWidget* parent);

  // The typed text accepted: "reset" or the confirmation word in any letter case, nothing
  // trimmed; otherwise a warning and false.
  bool verify();
  // "HH:MM:SS" for a reset of published items: twelve minutes and a tenth of a second each.
  static QString resetEstimate(qint64 publishedItems);
  // The catalogue's items in sync state 4 (published); 0 when they cannot be counted.
  static qint64 publishedCount();

  QLineEdit* confirmEdit = nullptr;
  QPushButton* resetBtn = nullptr;
  QPushButton* backBtn = nullptr;
  QPushButton* cancelBtn = nullptr;
  QLabel* text = nullptr;
  int decision() const { return fDecision; }

 private:
  int fDecision = 0;
  QString fWord;
};
