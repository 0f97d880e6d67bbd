// The wizard's portrait run: the AI-auto settings of the first file, made off the main thread
// under a progress, then applied to copies of every file without a module switch.
#include <QCoreApplication>

#include <thread>

#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDesc.h"
#include "HMSimpleBatchMgr.h"
#include "HMSimpleBatchResult.h"
#include "HMStackDocBuilder.h"
#include "PCStackDocCtrlr.h"
#include "KTZHost.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "ZarvoProgressMgr.h"

int HMPluginWizard::startBatchUseAIAutoForAllFoundFaces(HMPluginWizardFileDescs& files, QList<QVQtPath>& paths) {
  if (refuseSecondStart("startBatchUseAIAutoForAllFoundFaces")) return 1003;
  paths.clear();
  fOperation = kOperationBatchUseAIAuto;
  if (files.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  auto* result = new HMSimpleBatchResult;
  HMSimpleBatchMgr batch(&HMPluginWizard::writeResult);
  CFDataRef data = nullptr;
  KTZHost* window = hostInterface ? hostInterface : HMPluginMgr::sharedInstance()->host();
  int err = portraitAIAutoCreateFirstSettingsCtrlr(files.at(0)->path, data);
  if (err == 0) err = batch.initialize(window ? window->hostWindow() : nullptr);
  if (err == 0) err = batch.applyPresetCopy(files, fPersonalityID, data, fileOptions, result);
  if (err != 0) {
    if (err != 1007) HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::startBatchUseAIAutoForAllFoundFaces() "));
  } else if (result) {
    paths.append(result->outputFiles());
  }
  if (data) CFRelease(data);
  if (result) result->Release();
  return err;
}

int HMPluginWizard::portraitAIAutoCreateFirstSettingsCtrlr(const QVQtPath& path, CFDataRef& outData) {
  outData = nullptr;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  KTZHost* window = hostInterface ? hostInterface : HMPluginMgr::sharedInstance()->host();
  const int handle = progress->beginProgress(window ? window->hostWindow() : nullptr);
  progress->setTitle(QCoreApplication::translate("HMPluginWizard", "Creating auto settings"));
  progress->setCancelVisible(true);
  // The task gets the path and a place for its data, nothing else of the wizard. It runs on a
  // thread of its own (its start and join order every access, as the sanitizer sees them; a
  // functor handed through Qt's pool is not); the main thread runs the progress until the task
  // ends it, then waits for the task's result.
  CFDataRef made = nullptr;
  int err = 0;
  std::thread task([path, &made, &err, progress, handle] {
    err = portraitAIAutoCreateFirstSettings(path, made);
    progress->endProgress(handle);
  });
  progress->runProgress(handle);
  task.join();
  if (err != 0) {
    if (err != 1007) HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::portraitAIAutoCreateFirstSettingsCtrlr() "));
    if (made) CFRelease(made);
    return err;
  }
  outData = made;
  return 0;
}

int HMPluginWizard::portraitAIAutoCreateFirstSettings(const QVQtPath& path, CFDataRef& outData) {
  outData = nullptr;
  HMStackDocBuilder builder;
  QVPhotoLocation* location = nullptr;
  PCStackDocCtrlr* controller = nullptr;
  int err = QVPhotoLocationFactory::initialize(path, &location);
  if (err == 0) err = builder.loadDocLrMigration(location, nullptr, true);
  if (err == 0) err = builder.createDocCtrlr(controller);
  QList<QByteArray> faces;
  if (err == 0) err = HMStackDocBuilder::makePortraitGroup(controller, 0);
  if (err == 0) err = HMStackDocBuilder::findFaces(controller, faces);
  if (err == 0 && !faces.isEmpty()) {
    err = HMStackDocBuilder::insertBundleAtIndex(controller, faces.first(), 0);
    faces.removeFirst();
  }
  if (err == 0) err = HMStackDocBuilder::createPresetArchive(controller, 0, outData);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  if (controller) controller->Release();
  if (location) location->Release();
  return err;
}
