// Stand-in of the preferences dialog until it is built: it remembers the page it was asked for,
// and exec answers Rejected at once, recording each run (tests).
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class HMPreferencesDialog {
 public:
  // The page a run was asked for: -1 its own choice, 5 the sync service, 6 "Auto Mark".
  explicit HMPreferencesDialog(QWidget* parent) : fParent(parent) {}
  void selectAutoMarkTab() { fPage = 6; }
  void selectDevivIzuvaraTab() { fPage = 5; }
  int exec() {
    sPages.push_back(fPage);
    if (sDuringExec) sDuringExec();
    return QDialog::Rejected;
  }
  QWidget* parent() const { return fParent; }

  // The page of every run, in order; work a test runs while the dialog is "open".
  static inline std::vector<int> sPages;
  static inline std::function<void()> sDuringExec;

 private:
  QWidget* fParent = nullptr;
  int fPage = -1;
};
