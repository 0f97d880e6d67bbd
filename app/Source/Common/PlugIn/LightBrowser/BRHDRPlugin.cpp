// The HDR module object: description, start-up, the activation that hands the photos to the
// light browser, and the clean-up after a Lightroom batch.
#include "BRHDRPlugin.h"

#include "BLCtrlr.h"
#include "HMBuiltInModules.h"
#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVPhotoLocation.h"

BRHDRPlugin::BRHDRPlugin() : KTZPluginBase(nullptr) {
  // Sender and receiver are the same object. The queued connection copies the list of paths into
  // an event, so the slot needs a running event loop.
  connect(this, &BRHDRPlugin::activateHdrPluginSignal, this, &BRHDRPlugin::activateHdrPluginSlot,
          Qt::QueuedConnection);
}

BRHDRPlugin::~BRHDRPlugin() = default;

BRHDRPlugin* BRHDRPlugin::sharedInstance() {
  // Built on the first call and not deleted, so pointers handed out stay valid until the process
  // ends.
  static BRHDRPlugin* instance = new BRHDRPlugin();
  return instance;
}

void BRHDRPlugin::registerBuiltInModule() {
  // Only the factory is stored here; the module object is not created before the factory or
  // sharedInstance() is called.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::HDR, [] { return BRHDRPlugin::sharedInstance(); });
}

int BRHDRPlugin::info(KTZPluginInfo& info) {
  info.productKey = tr("HDR");
  info.pluginID = HMConstants::kQVKTZPluginIDHDR;
  info.editsPhotos = false;
  info.isBrowser = false;
  info.environment = kKTZPluginEnvironmentBrowseLight;
  return 0;
}

int BRHDRPlugin::startup(KTZHost* host, KTZSettings* settings) {
  const int result = KTZPluginBase::startup(host, settings);
  // The controller gets the host whatever the base returned; the caller still sees the base's
  // code.
  BLCtrlr::sharedInstance()->setHost(host);
  return result;
}

int BRHDRPlugin::activate(KTZRunInfo& runInfo) {
  QList<QString> paths;
  // Plain strings are taken from runInfo, so the later slot does not depend on it. Three photos,
  // one without a location, give two paths; an empty list is still sent.
  for (const _KTZRunInfoPhoto& photo : runInfo.photos())
    if (photo.location) paths.append(photo.location->path().path());
  KTZPluginBase::activate(runInfo);
  emit activateHdrPluginSignal(paths);
  return 0;
}

int BRHDRPlugin::deactivate(KTZRunInfo& runInfo, KTZExitMode mode) { return KTZPluginBase::deactivate(runInfo, mode); }

void BRHDRPlugin::activateHdrPluginSlot(QList<QString> paths) { BLCtrlr::sharedInstance()->open(paths); }

void BRHDRPlugin::pluginWizardCompleteSlot() {
  if (HMConduitMgr::sharedInstance()->hostIsLightroom()) BLCtrlr::sharedInstance()->deleteTemporaryLightroomFile();
}
