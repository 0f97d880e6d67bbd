// Stand-in of the debug configuration dialog until it is built: running it shows nothing and
// counts the runs (tests).
#pragma once

#include <atomic>

class QWidget;

class HMConfigDlg {
 public:
  explicit HMConfigDlg(QWidget* parent) : fParent(parent) {}
  // Would fill a page per configuration group, show the dialog and save on OK: answers 0 now.
  int run() {
    ++sRuns;
    return 0;
  }
  QWidget* parent() const { return fParent; }
  static inline std::atomic<int> sRuns{0};

 private:
  QWidget* fParent = nullptr;
};
