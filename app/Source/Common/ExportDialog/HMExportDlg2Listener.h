// The export dialog's listener on the preset service: the service's change messages arrive on
// its own thread and go to the dialog's thread as a preset changed or deleted, until detached.
#pragma once

#include <mutex>
#include <vector>

#include "QVNDService.h"

class HMExportDlg2;

class HMExportDlg2Listener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  explicit HMExportDlg2Listener(HMExportDlg2* dialog) : fDialog(dialog) {}
  // Any thread: a saved export preset's id (not the manager's own saves) and a deleted preset's
  // id are queued to the dialog; nothing once detached or while the dialog ignores them.
  void message(const std::vector<QVNDServiceMsg>& messages) override;
  // The dialog is going: no message reaches it after this returns.
  void detach();

 protected:
  ~HMExportDlg2Listener() override = default;

 private:
  std::mutex fLock;
  HMExportDlg2* fDialog;
};
