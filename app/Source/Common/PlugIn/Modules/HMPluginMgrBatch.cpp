// The module manager's batch entry points (a module's apply and resized image over a document
// of the folder batch) and the save information of a save-as.
#include <memory>

#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMSaveInfo.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZBatchInfo.h"
#include "KTZPluginInterface.h"
#include "KTZPreset.h"
#include "KTZSettings.h"
#include "QVQtCF.h"

namespace {

// The module of a batch step: known, and declaring batch support; null (-1 logged) otherwise.
HMPlugin* HMBatchPlugin(const HMPluginMgr& manager, const QString& id) {
  // The instance is checked here too, so apply() and getResizeImage() call plugin->instance()
  // without a test of their own.
  HMPlugin* plugin = manager.pluginForID(id);
  if (!plugin || !plugin->instance() || !plugin->info().supportsBatch) {
    HMPluginMgrLog(-1, QStringLiteral("HMPluginMgr batch: no module with batch support for %1").arg(id));
    QV_LOG_EVENT(-1);
    return nullptr;
  }
  return plugin;
}

// The preset's extended data for the document. A preset needs the document's options and depth:
// without a document the step is refused (-1).
int HMBatchLoadPreset(KTZPreset* preset, HMDoc* doc) {
  if (!preset) return 0;
  if (!doc) {
    HMPluginMgrLog(-1, QStringLiteral("HMPluginMgr batch: a preset without a document"));
    QV_LOG_EVENT(-1);
    return -1;
  }
  // 1007 goes back to the caller like any other non-zero result but without a log event; both
  // callers stop on it before the module runs.
  const int loaded = preset->loadExtendedData(doc->hasDocOption16Bit(), doc->depth());
  if (loaded != 0 && loaded != 1007) QV_LOG_EVENT(loaded);
  return loaded;
}

}  // namespace

int HMPluginMgr::apply(const QString& id, HMDoc* doc, KTZPreset* preset, int value, QVProgressRef progress,
                       CFStringRef text, const QString& name) {
  HMPluginMgrAssertMainThread();
  HMPlugin* plugin = HMBatchPlugin(*this, id);
  if (!plugin) return -1;
  // Owned here for the length of the call; the batch only borrows the raw pointer. Declared before
  // the batch and held by unique_ptr, the settings outlive it and are freed on the early return as
  // well.
  std::unique_ptr<KTZSettings> settings(HMUtils::CreateSettingsForProductByID(plugin->info().pluginID));
  KTZBatchInfo batch;
  batch.doc = doc;
  batch.preset = preset;
  batch.progress = progress;
  batch.settings = settings.get();
  batch.settingsFlag = HMSettings::sharedInstance()->moduleRunFlag() != 0;
  batch.pluginID = id;
  batch.text = text ? QVQtCF::toQString(text) : QString();
  batch.name = name;
  batch.value = value;
  // The extended data must be in the preset before the module sees it through batch.preset. With a
  // null preset this gives 0 at once, so a missing document gets through to the module's apply().
  int result = HMBatchLoadPreset(preset, doc);
  if (result != 0) return result;
  result = plugin->instance()->apply(batch);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int HMPluginMgr::getResizeImage(const QString& id, HMDoc* doc, KTZPreset* preset, QVProgressRef progress) {
  HMPluginMgrAssertMainThread();
  HMPlugin* plugin = HMBatchPlugin(*this, id);
  if (!plugin) return -1;
  // Stricter than apply(): a document is required even without a preset. The batch's pluginID,
  // text, name and value are not filled in on this path.
  if (!doc) {
    QV_LOG_EVENT(-1);
    return -1;
  }
  std::unique_ptr<KTZSettings> settings(HMUtils::CreateSettingsForProductByID(plugin->info().pluginID));
  KTZBatchInfo batch;
  batch.doc = doc;
  batch.preset = preset;
  batch.progress = progress;
  batch.settings = settings.get();
  batch.settingsFlag = HMSettings::sharedInstance()->moduleRunFlag() != 0;
  int result = HMBatchLoadPreset(preset, doc);
  if (result != 0) return result;
  result = plugin->instance()->createResizeImage(batch);
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

HMSaveInfo HMPluginMgr::getSaveAsSaveInfo(HMDoc* /*doc*/, QVNDPresetWrapper* preset, bool flatten, bool secondOption) {
  HMSaveInfo info;
  info.preset = preset;
  info.flatten = flatten;
  info.secondSaveAsOption = secondOption;
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  const bool catalogueHost = conduit->hostIsLightroom() || conduit->hostIsCaptureOne();
  // Only the HDR edition under Lightroom or Capture One is quiet, and then both flags drop
  // together; the same host with another edition still asks for a location.
  const bool quiet = HMHostConfig::sharedInstance()->hdrStandalone() && catalogueHost;
  info.askForLocation = !quiet;
  info.saveAs = !quiet;
  return info;
}
