// The "Restore Data" dialog: which backup archive to restore; it only collects the choice (HMRestore
// does the work).
#pragma once

#include <QDialog>

#include "QVQtPath.h"

class QPushButton;
class ZarvoLabel;

class HMRestoreDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMRestoreDlg(QWidget* parent);

  // Shows the dialog modally on file (the last archive written; Restore is enabled only when it
  // exists). Restore (or Return): true, with the chosen archive in file.
  bool run(QVQtPath& file);

 private slots:
  void onChoose();

 private:
  void showFile();

  ZarvoLabel* fPath = nullptr;
  QPushButton* fRestore = nullptr;
  bool fAccepted = false;
  QVQtPath fFile;
};
