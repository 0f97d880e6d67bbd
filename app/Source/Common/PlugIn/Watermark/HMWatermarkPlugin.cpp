// The older watermark module's shell over the plug-in interface.
#include "HMWatermarkPlugin.h"

#include "HMBuiltInModules.h"
#include "HMConstants.h"
#include "HMWatermark.h"
#include "KTZBatchInfo.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVLog.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

// Connects the host's and the batch's calls to HMWatermark::create, which does the stamping. A
// single run comes in through activate with the host's target document, a batch step through apply
// with its own document, preset and progress. activate only logs a failure and still returns 0,
// while apply passes the code back.
HMWatermarkPlugin::HMWatermarkPlugin() = default;
HMWatermarkPlugin::~HMWatermarkPlugin() = default;

HMWatermarkPlugin* HMWatermarkPlugin::sharedInstance() {
  // The static is a pointer, so no destructor runs for the module at program exit.
  static HMWatermarkPlugin* module = new HMWatermarkPlugin();
  return module;
}

void HMWatermarkPlugin::registerBuiltInModule() {
  // The lambda leaves building the module to the moment the factory is called.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Watermark, [] { return HMWatermarkPlugin::sharedInstance(); });
}

int HMWatermarkPlugin::info(KTZPluginInfo& info) {
  info.productKey = QVQtCF::toQString(kQVProductDovraWatermark);
  info.pluginID = HMConstants::kQVKTZPluginIDDovraWatermark;
  info.environment = kKTZPluginEnvironmentLayers;
  info.presetExtension = QVQtCF::toQString(kQVPresetExtDovraWatermark);
  info.supportsBatch = true;
  return 0;
}

int HMWatermarkPlugin::activate(KTZRunInfo& runInfo) {
  if (!runInfo.applyAtOnce) return 0;
  KTZHost* owner = host();
  if (!owner) return 0;
  const int err = HMWatermark::create(owner->targetDoc(), runInfo.preset(), nullptr);
  if (err != 0 && err != 1007) QVLogUTF8("Watermark: stamping the target document answered %d.\n", err);
  // This also runs after a failed stamping, so the host is told to leave the module whatever the
  // code was.
  owner->exitPlugin(kKTZExitModeApply);
  return 0;
}

int HMWatermarkPlugin::apply(KTZBatchInfo& batchInfo) {
  return HMWatermark::create(batchInfo.doc, batchInfo.preset, batchInfo.progress);
}

int HMWatermarkPlugin::canSwitchPersonality(bool& allowed) {
  // The flag is set although the call fails, so a caller that looks only at the flag still reads
  // false.
  allowed = false;
  return 1025;
}

int HMWatermarkPlugin::switchPersonality(KTZRunInfo&) { return 1025; }
