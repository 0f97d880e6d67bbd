// The browse controller's preset application: the photos the view works on, the apply-preset
// command checked over them and pushed on the browse history.
#include <QApplication>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRUndoCmdApplyPreset.h"
#include "PCNDProgressProvider.h"
#include "QVExploreService.h"
#include "QVLog.h"

bool BRController::applyPreset(const QString& presetId) {
  if (presetId.isEmpty() || !mExploreService || !mGridController) return false;
  QStringList targets;
  if (mDetailViewActive || mCompareViewActive || mMapViewActive) {
    // Outside the grid the command works on the photo shown.
    const QVExploreKey most = mGridController->mostSelectedKey();
    QString guid;
    if (!most.isValid() || (mBrowseModel && mBrowseModel->isContainer(most))) return false;
    const int err = mExploreService->guidForKey(most, &guid);
    if (err != 0) {
      if (err != 1007) QV_LOG_EVENT(err);
      return false;
    }
    targets.append(guid);
  } else {
    selectionGuids(targets, false);
  }
  if (targets.isEmpty()) return false;
  auto* command = new BRUndoCmdApplyPreset(presetId.toStdString(), targets,
                                           new PCNDProgressProvider(QApplication::activeWindow()),
                                           settingsCompletion(targets));
  if (!command->preflight(QApplication::activeWindow())) {
    delete command;
    return false;
  }
  BRPlugin::sharedInstance()->pushUndoAction(command);
  return true;
}
