// The module manager's enabling rule: whether switching is allowed now, and which module
// buttons the current selection, the host's run and the current module leave enabled.
#include "HMBatchMgr.h"
#include "HMDocMgr.h"
#include "HMModuleHost.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginWizard.h"
#include "HMProxyMgr.h"
#include "KTZDocContextMap.h"
#include "KTZPluginInterface.h"
#include "QVExploreService.h"
#include "ZarvoModuleButton.h"

namespace {
// What the rule reads of the selection: whether any key is photo-like, and, for a selection of
// exactly one key, whether that one is.
struct SelectionFacts {
  int count = 0;
  bool hasPhoto = false;
  bool onlyKeyIsPhoto = false;
};

SelectionFacts ReadSelection(HMPlugin* current, QVExploreService* service) {
  SelectionFacts facts;
  if (!current || !current->instance()) return facts;
  QList<QVExploreKey> keys;
  KTZDocContextMap* contexts = nullptr;
  current->instance()->filesToOpenOnSwitch(keys, contexts);
  if (contexts) contexts->Release();
  facts.count = int(keys.size());
  if (!service) return facts;
  // The first photo-like key settles the question: a large selection of photos costs one test.
  for (const QVExploreKey& key : keys) {
    if (service->isPhotoAnalog(key)) {
      facts.hasPhoto = true;
      break;
    }
  }
  facts.onlyKeyIsPhoto = facts.count == 1 && facts.hasPhoto;
  return facts;
}
}  // namespace

void HMPluginMgr::setPluginsEnabled(bool enable, int personalityFlag) {
  HMPluginMgrAssertMainThread();
  QVExploreService* service = fExploreService ? fExploreService : QVExploreService::sharedInstance();
  const SelectionFacts selection = ReadSelection(fCurPlugin, service);

  const bool hostRun = HMProxyMgr::isRunning() || HMPluginWizard::sharedInstance()->isRunning();
  const bool launchedAsSingle = fModuleHost && fModuleHost->launchedAsSinglePlugin();
  fSwitchingAllowed = !(HMBatchMgr::sharedInstance()->isRunning() || HMProxyMgr::isSmartObject()) && !launchedAsSingle;

  const bool curIsResize = fCurPlugin && fCurPlugin->isResize();
  const bool curIsBrowser = fCurPlugin && fCurPlugin->isBrowseOrBrowseLite();
  const bool resizeHostRun = curIsResize && HMProxyMgr::hostSupportsResize();
  const bool hasDocument = HMDocMgr::sharedInstance()->current() != nullptr;
  const bool singleKeyOk = selection.count != 1 || selection.onlyKeyIsPhoto;

  for (HMPlugin* plugin : fPlugins) {
    const QList<ZarvoModuleButton*> buttons = plugin->buttons();
    if (buttons.isEmpty()) continue;
    if (!(enable && fSwitchingAllowed)) {
      // Browse-type buttons keep their state while switching is allowed.
      if (fSwitchingAllowed && plugin->isBrowseOrBrowseLite()) continue;
      for (ZarvoModuleButton* button : buttons) button->setEnabled(false);
      continue;
    }
    bool enabled;
    const KTZPluginInfo& info = plugin->info();
    if (hostRun) {
      if (plugin->isBrowseOrBrowseLite() || plugin->isLayers())
        enabled = false;
      else if (plugin->isResize())
        enabled = resizeHostRun;
      else
        enabled = !resizeHostRun;
    } else if (info.editsPhotos) {
      if (curIsBrowser)
        enabled = selection.hasPhoto && singleKeyOk;
      else if (curIsResize)
        enabled = false;
      else
        enabled = (hasDocument || selection.hasPhoto) && singleKeyOk;
      if (plugin->hasPersonalities() && personalityFlag == 0) enabled = false;
    } else {
      enabled = !((plugin->isLayers() && selection.count == 1 && !selection.onlyKeyIsPhoto) ||
                  (selection.count > 0 && !selection.hasPhoto));
    }
    for (ZarvoModuleButton* button : buttons) button->setEnabled(enabled);
  }
  if (fModuleHost) fModuleHost->onUpdateRightBottomUtilityToolWellButtons();
}
