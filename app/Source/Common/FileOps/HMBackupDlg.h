// The "Back Up Data" dialog: where the backup of the user's data goes and how often to be reminded;
// it only collects the choice (HMRestore does the work).
#pragma once

#include <QDialog>

#include "QVQtPath.h"

class QComboBox;
class QPushButton;
class ZarvoLabel;

class HMBackupDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMBackupDlg(QWidget* parent);

  // Shows the dialog modally over folder (empty: the Pictures folder; one that does not exist
  // leaves Back-Up disabled until one is chosen) and the reminder days. Back-Up (or Return):
  // true, with the chosen folder; the days are those of the choice shown either way.
  bool run(QVQtPath& folder, int& days);
  // Selects the first reminder choice of days: whether one matched (else the selection stays).
  bool setDuration(int days);
  // The choices' days: once a day, a week, a month (28), never (-1).
  static const int kReminderDays[4];

 private slots:
  void onChoose();

 private:
  void showFolder();

  ZarvoLabel* fPath = nullptr;
  QComboBox* fReminder = nullptr;
  QPushButton* fBackup = nullptr;
  bool fAccepted = false;
  QVQtPath fFolder;
};
