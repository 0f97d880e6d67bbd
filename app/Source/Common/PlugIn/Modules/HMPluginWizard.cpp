// The host-driven wizard's run state: the one instance, the start and end of a run, the preset
// and controller slots, and the connection to the module manager's deactivations.
#include "HMPluginWizard.h"

#include <QFileInfo>
#include <QTimer>

#include <sys/stat.h>

#include "HMPluginDeactivateInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "KTZPreset.h"
#include "KTZRefs.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVMetaDataSidecar.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// Removes a file the run made, only when it is a regular file (never a folder or a link's
// target).
void HMWizardRemoveFile(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (!QFile::remove(path))
    HMPluginMgrLog(1009, QStringLiteral("HMPluginWizard::stop() could not remove %1").arg(path));
}

}  // namespace

HMPluginWizard* HMPluginWizard::sharedInstance() {
  HMPluginMgrAssertMainThread();
  static HMPluginWizard* sWizard = new HMPluginWizard;  // lives until the process ends
  return sWizard;
}

HMPluginWizard::HMPluginWizard() : QObject(nullptr) {}

HMPluginWizard::~HMPluginWizard() {
  KTZReplaceRef<KTZPreset>(fPreset, nullptr);
  KTZReplaceRef<QVCoreStackDocCtrlr>(fDocCtrlr, nullptr);
}

void HMPluginWizard::setPreset(KTZPreset* preset) { KTZReplaceRef(fPreset, preset); }

void HMPluginWizard::setDocCtrlr(QVCoreStackDocCtrlr* controller) { KTZReplaceRef(fDocCtrlr, controller); }

bool HMPluginWizard::refuseSecondStart(const char* where) const {
  if (!running) return false;
  HMPluginMgrLog(1003, QStringLiteral("HMPluginWizard::%1() a run is already in progress").arg(QLatin1String(where)));
  QV_LOG_EVENT(1003);
  return true;
}

void HMPluginWizard::init(Operation operation, const QString& module, const QString& personality) {
  HMPluginMgrAssertMainThread();
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  fOperation = operation;
  fPluginID = module;
  fPersonalityID = personality;
  fFileDescs.clear();
  fCompletedFiles.clear();
  fFailedFiles.clear();
  fHdrTempPath = QVQtPath();
  fHdrOutputPath = QVQtPath();
  fFileIndex = 0;
  fStopRequested = false;
  fPreviousPluginID = manager->curPluginID();
  sourceKind = 2;
  setPreset(nullptr);
  running = true;
  manager->setPluginsEnabled(false, -1);
}

void HMPluginWizard::connectDeactivation() {
  disconnect(fDeactivation);
  fDeactivation = connect(HMPluginMgr::sharedInstance(), &HMPluginMgr::pluginDeactivated, this,
                          &HMPluginWizard::pluginDeactivatedSlot);
}

void HMPluginWizard::postFinishedWithImage() { QTimer::singleShot(0, this, &HMPluginWizard::pluginFinishedWithImage); }

void HMPluginWizard::stop(bool /*now*/) {
  HMPluginMgrAssertMainThread();
  if (!running) return;
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  HMPluginSwitchInfo back(fPreviousPluginID);
  running = false;
  setPreset(nullptr);
  setDocCtrlr(nullptr);
  manager->setPluginsEnabled(true, -1);
  disconnect(fDeactivation);
  fDeactivation = QMetaObject::Connection();

  // The merged photo of an HDR run and its sidecars: its XMP sidecar only where the metadata
  // rules let it go (it is the photo's own, no other file shares its name), then exactly the
  // photo and its settings sidecar.
  if (!fHdrTempPath.isEmpty()) {
    const QFileInfo merged(fHdrTempPath.path());
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(fHdrTempPath));
    if (url && merged.isFile() && QVMetaDataCanRemoveSidecarForImage(nullptr, url.get(), CFSTR("xmp")))
      HMWizardRemoveFile(merged.path() + QLatin1Char('/') + merged.completeBaseName() + QStringLiteral(".xmp"));
    HMWizardRemoveFile(merged.filePath());
    HMWizardRemoveFile(merged.path() + QLatin1Char('/') + merged.completeBaseName() + QStringLiteral(".zelk"));
  }
  manager->switchToPluginID(back);
  emit pluginWizardComplete();
}

void HMPluginWizard::doneProcessingSlot() { stop(false); }
