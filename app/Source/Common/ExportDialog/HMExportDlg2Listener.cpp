// The export dialog's listener: the preset service's messages handed to the dialog's thread.
#include "HMExportDlg2Listener.h"

#include "HMExportDlg2.h"
#include "HMExportMgr.h"

void HMExportDlg2Listener::message(const std::vector<QVNDServiceMsg>& messages) {
  std::lock_guard<std::mutex> hold(fLock);
  if (!fDialog || fDialog->ignoresServiceMessages()) return;
  for (const QVNDServiceMsg& message : messages) {
    // The manager's own saves are the dialog's.
    if (message.context == QLatin1String("HMExportMgr::saveExportPreset")) continue;
    const std::string id = message.guid.toStdString();
    // Queued connections: the dialog's slots run on its thread, after the current event.
    if (message.kind == 202 && message.presetID.contains(HMExportMgr::kBrowseExportPresetPluginID.toUtf8()))
      emit fDialog->refreshPreset(id);
    else if (message.kind == 204)
      emit fDialog->deletePresetMessage(id);
  }
}

void HMExportDlg2Listener::detach() {
  std::lock_guard<std::mutex> hold(fLock);
  fDialog = nullptr;
}
