// The wizard's portrait run: the AI-auto settings of the first file, made on the global thread
// pool under a progress, then applied to copies of every file without a module switch.
#include <QCoreApplication>
#include <QThreadPool>

#include <future>

#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDesc.h"
#include "HMSimpleBatchMgr.h"
#include "HMSimpleBatchResult.h"
#include "HMStackDocBuilder.h"
#include "KTZHost.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "ZarvoProgressMgr.h"

// Makes one settings archive from the first file and applies it to the copies of all the files.
// The batch start asks the Ctrlr method for the archive; that method runs the actual work on a
// pool thread while the calling thread sits in the progress, then waits for the answer. The
// archive travels as a CFDataRef whose reference the caller owns and must release. Errors come
// back as codes, with 1007 left out of the log throughout.
int HMPluginWizard::startBatchUseAIAutoForAllFoundFaces(HMPluginWizardFileDescs& files, QList<QVQtPath>& paths) {
  if (refuseSecondStart("startBatchUseAIAutoForAllFoundFaces")) return 1003;
  // Cleared only after the refusal above, so a refused second start leaves the caller's list as it
  // was.
  paths.clear();
  fOperation = kOperationBatchUseAIAuto;
  if (files.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  auto* result = new HMSimpleBatchResult;
  HMSimpleBatchMgr batch;
  // Starts null so that the release at the end is right on every path, including a failure before
  // any archive was made.
  CFDataRef data = nullptr;
  KTZHost* window = hostInterface ? hostInterface : HMPluginMgr::sharedInstance()->host();
  int err = portraitAIAutoCreateFirstSettingsCtrlr(files.at(0)->path, data);
  // Each step runs only while err is still 0, so the first failure is the one reported and
  // returned.
  if (err == 0) err = batch.initialize(window ? window->hostWindow() : nullptr);
  if (err == 0) err = batch.applyPresetCopy(files, fPersonalityID, data, fileOptions, result);
  if (err != 0) {
    if (err != 1007) HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::startBatchUseAIAutoForAllFoundFaces() "));
  } else if (result) {
    paths.append(result->outputFiles());
  }
  // Both references are given up here whatever the outcome, after the output paths have been
  // copied out.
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
  // The task gets the path and a place for its data, nothing else of the wizard; the promise
  // hands both back once it has ended the progress.
  auto done = std::make_shared<std::promise<int>>();
  std::future<int> answer = done->get_future();
  auto data = std::make_shared<CFDataRef>(nullptr);
  // Captures values and shared pointers but not this, so the task does not depend on the wizard or
  // on this stack frame.
  QThreadPool::globalInstance()->start([path, data, done, progress, handle] {
    CFDataRef made = nullptr;
    const int err = portraitAIAutoCreateFirstSettings(path, made);
    *data = made;
    // The data is stored before the promise is set, so it can be read once get() has returned.
    // Ending the progress is what lets the calling thread move on to get().
    progress->endProgress(handle);
    done->set_value(err);
  });
  progress->runProgress(handle);
  // Waits for the task even if the progress has returned sooner; *data must not be read before
  // this.
  const int err = answer.get();
  if (err != 0) {
    if (err != 1007) HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::portraitAIAutoCreateFirstSettingsCtrlr() "));
    // A failed run hands nothing out, so an archive made in spite of the error is released here
    // and outData stays null.
    if (*data) CFRelease(*data);
    return err;
  }
  outData = *data;
  return 0;
}

int HMPluginWizard::portraitAIAutoCreateFirstSettings(const QVQtPath& path, CFDataRef& outData) {
  outData = nullptr;
  // Runs on a pool thread, so everything it works with is local: its own builder, location and
  // controller.
  HMStackDocBuilder builder;
  QVPhotoLocation* location = nullptr;
  QVCoreStackDocCtrlr* controller = nullptr;
  int err = QVPhotoLocationFactory::initialize(path, &location);
  if (err == 0) err = builder.loadDocLrMigration(location, nullptr, true);
  if (err == 0) err = builder.createDocCtrlr(controller);
  QList<QByteArray> faces;
  if (err == 0) err = HMStackDocBuilder::makePortraitGroup(controller, 0);
  if (err == 0) err = HMStackDocBuilder::findFaces(controller, faces);
  // Finding no face is not an error: the archive is then made from the portrait group alone.
  if (err == 0 && !faces.isEmpty()) {
    err = HMStackDocBuilder::insertBundleAtIndex(controller, faces.first(), 0);
    faces.removeFirst();
  }
  if (err == 0) err = HMStackDocBuilder::createPresetArchive(controller, 0, outData);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  // Reached on success and failure alike; the null tests cover the steps that never ran.
  if (controller) controller->Release();
  if (location) location->Release();
  return err;
}
