// Before a module that works on the current document becomes current: the target layer, its
// visibility in the display mode, and the smart-photo question; the single-layer and
// masking-bug warnings modules show through the window.
#include <QPushButton>

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEmitterTypes.h"
#include "HMHostConfig.h"
#include "HMLayer.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginSwitchInfo.h"
#include "KTZPluginInfo.h"
#include "ZarvoMessageBox.h"

namespace {

// Packs four characters into one 32-bit code with the first in the highest byte, so "dSBH" becomes
// 0x64534248. The parameter is an array of exactly five chars, so a literal that does not have
// four characters plus its terminator fails to compile. The uint8_t casts stop a negative char
// from spreading its sign into the higher bytes.
constexpr uint32_t SwitchCode(const char (&c)[5]) {
  return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
         uint32_t(uint8_t(c[3]));
}

}  // namespace

int HMMainWindow::visibilityFacetForDisplayMode(uint32_t mode) {
  if (mode == SwitchCode("dSBH") || mode == SwitchCode("dSpH")) return 8;
  if (mode == SwitchCode("dSBV") || mode == SwitchCode("dSpV")) return 16;
  return 1;
}

// Not a pure query: it can show modal dialogs, and agreeing to simplify changes the document
// before true is returned. The early returns make the order of the checks matter.
bool HMMainWindow::shouldSwitchToPlugin(HMPluginSwitchInfo& info) {
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  // A plugin pointer in info wins over its ID. If neither yields a plugin, description stays null
  // and the tests that depend on it are passed over.
  const HMPlugin* target = info.plugin ? info.plugin : modules->pluginForID(info.pluginID);
  const KTZPluginInfo* description = target ? &target->info() : nullptr;
  // Tested before the document, so such a module can be entered with none open; only canSwitch
  // decides.
  if (description && description->skipLayerChecks) return modules->canSwitch();
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (!doc) return false;
  HMLayer* layer = doc->GetTargetLayer();
  // A missing target layer is accepted for a document staged for the GPU or carrying creationMark,
  // so layer can still be null further down.
  if (!layer && !doc->stagedForGPU() && !doc->creationMark) {
    warnUserOfMultipleSelections();
    return false;
  }
  // Returns before canSwitch is asked and before the visibility test.
  if (description && description->nonDestructive) return true;
  const HMPlugin* active = modules->curPlugin();
  const QString product = HMHostConfig::sharedInstance()->productName();
  if (active && active->info().pluginID == HMConstants::kQVKTZPluginIDDovraLayers && layer) {
    const auto facet = QVPreviewDisplayModeFacet(visibilityFacetForDisplayMode(displayModeCode()));
    if (!layer->IsVisible(facet)) {
      ZarvoMessageBox::warning(this, product, tr("The plugin can not be run because the selected layer is not visible."));
      return false;
    }
  }
  // Asked before the smart-photo question, so the user is not offered a simplification for a
  // switch that is then refused.
  if (!modules->canSwitch()) return false;
  if (description && !description->worksOnSmartPhotos && doc->hasSmartLayers()) {
    ZarvoMessageBox box(product, tr("Simplify Smart Photo?"), this, false);
    box.setInformativeText(tr("%1 cannot be used on a Smart Photo. You must simplify it first, which removes the "
                              "ability to re-edit the modules used or open a copy instead.")
                               .arg(description->productKey));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Only the text changes; the button still reports QMessageBox::Ok, which the test after exec
    // relies on.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setText(tr("Simplify"));
    box.setDefaultButton(QMessageBox::Ok);
    if (box.exec() != QMessageBox::Ok) return false;
    doc->SimplifyAllSmartLayers();
    return true;
  }
  return true;
}

void HMMainWindow::warnUserOfMultipleSelections() {
  ZarvoMessageBox::warning(this, HMHostConfig::sharedInstance()->productName(),
                           tr("The selected tool functions on single layers only.  Make sure you have only one layer "
                              "selected and try again."));
}

void HMMainWindow::warnUserOfMaxMaskBugs() {
  ZarvoMessageBox box(HMHostConfig::sharedInstance()->productName(),
                      tr("The maximum number of Masking Bugs has been reached."), this, false);
  box.setInformativeText(tr("You can use a maximum of six Masking Bugs per layer. Try editing your existing Masking "
                            "Bugs or use the Masking Brush instead."));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}
