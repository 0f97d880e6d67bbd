// The first box of a sync reset: what a reset does, and the milder "Unpublish All" offered
// instead. Its choice: 0 cancel, 1 reset, 2 unpublish all.
#pragma once

#include <QDialog>

class QPushButton;

class BRResetSyncChoiceDlg : public QDialog {
  Q_OBJECT

 public:
  struct Result {
    int choice = 0;
  };
  explicit BRResetSyncChoiceDlg(QWidget* parent = nullptr);
  // Runs the box; true unless cancelled.
  static bool run(Result& result, QWidget* parent);

  QPushButton* resetBtn = nullptr;
  QPushButton* unpublishBtn = nullptr;
  QPushButton* cancelBtn = nullptr;
  int choice() const { return fChoice; }

 private:
  int fChoice = 0;
};
