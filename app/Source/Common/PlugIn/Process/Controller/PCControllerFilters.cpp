// The edit controller's road to filter plug-ins: a run started from the Filters menu on the
// target layer, and its result taken in as a new layer above it in one undo step.
#include <QCoreApplication>

#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCMergeLayers.h"
#include "PCPhotoshopPlugin.h"
#include "PCPhotoshopPluginMgr.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackUndoCmdLayerInsert.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVQtCF.h"

namespace {
// The display profile's name as the emulator is told it.
QString MonitorProfileName() {
  QVColorProfileRef display = QVColorProfileCreateStandard(kQVColorProfileStandardDisplay);
  if (!display) return QString();
  // The name is a copy of its own, so the profile can be released before the name is converted.
  QVQtCF::Ref<CFStringRef> name(QVColorProfileGetDisplayNameCopy(display));
  QVColorProfileRelease(display);
  return name ? QVQtCF::toQString(name.get()) : QString();
}
}  // namespace

int PCController::runPSPluginWithName(const QString& name) {
  PCPhotoshopPluginMgr* plugins = PCPhotoshopPluginMgr::sharedInstance();
  plugins->initialize();
  if (!fDocCtrlr || !fDocCtrlr->targetLayer() || !supportLayerOperations()) {
    // A refused run is still noted in the manager's list of runs.
    plugins->runs << name;
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // The document is captured as it is now, so that insertFilteredLayer can tell whether another
  // one has been opened by the time the result arrives.
  PCStackDocCtrlr* doc = fDocCtrlr;
  QWidget* parent = fHost ? fHost->hostWindow() : nullptr;
  const int rc = plugins->startPluginRun(doc, MonitorProfileName(), parent, name, [this, doc](PCPhotoshopPlugin* plugin) {
    return insertFilteredLayer(doc, plugin);
  });
  PC_LOG_FAILURE(rc);
  return rc;
}

int PCController::insertFilteredLayer(PCStackDocCtrlr* doc, PCPhotoshopPlugin* plugin) {
  QVDocRef run = plugin ? plugin->runDoc() : nullptr;
  QVLayerRef filtered = run ? QVDocGetLayerAtIndex(run, 0) : nullptr;
  QVImageRef pixels = filtered ? QVLayerGetImage(filtered) : nullptr;
  // The order matters: doc is compared with the open document by address before it is used, since
  // a document closed during the run may no longer exist.
  if (!doc || doc != fDocCtrlr || !doc->targetLayer() || !pixels) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  QVCoreStackLayer* made = nullptr;
  if (int err = PCMergeLayers::layerFromPixels(pixels, QVDocGetColorProfile(run),
                                               createUniqueLayerName(plugin->runDocName()), plugin->runCorner(), made))
    return err;
  // With the target at index 2 the result goes in at 3, directly above it.
  auto* command = new QVCoreStackUndoCmdLayerInsert(doc, made, doc->targetLayerIndex() + 1);
  command->setText(plugin->displayName());
  pushLayerCommand(command);
  // The new layer becomes the target after the push, once the command has put it into the
  // document.
  doc->setTargetLayer(made);
  made->Release();
  return 0;
}

void PCController::cancelFilterRun() {
  PCPhotoshopPluginMgr* plugins = PCPhotoshopPluginMgr::sharedInstance();
  // A plug-in that is not in progress is left alone; a running one cleans up before the manager
  // aborts it.
  if (PCPhotoshopPlugin* running = plugins->runningPlugin(); running && running->inProgress()) {
    running->cleanupRun();
    plugins->abortRun(running);
  }
}
