// The debug configuration dialog: a page per configuration group in the model's order; values
// change in the running model at once, OK saves the model.
#pragma once

#include <QDialog>

#include <atomic>
#include <functional>

class Ui_HMConfigDlg;

class HMConfigDlg : public QDialog {
  Q_OBJECT

 public:
  explicit HMConfigDlg(QWidget* parent = nullptr);
  ~HMConfigDlg() override;

  // Builds the pages, runs the dialog modally and saves the model when it was accepted.
  int run();
  int createPanes();
  Ui_HMConfigDlg* ui() const { return mUi; }

  // Test seam: while set, run() calls it instead of exec() (after the pages are built).
  using ExecHook = std::function<int(HMConfigDlg& dialog)>;
  static void setExecHookForTesting(ExecHook hook);
  static inline std::atomic<int> sRuns{0};

 private:
  Ui_HMConfigDlg* mUi;
};
