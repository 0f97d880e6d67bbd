// The edit controller's requests to the browsers of the left panel: which filter category the
// filters browser shows (the main window's style previews run the browser; the request is also
// kept), the columns and view mode of both browsers, the active browser's quick view and the live
// preview of presets.
#include <QPointer>

#include "HMConstants.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "PCController.h"
#include "TWStylePreviewCtrlr.h"

namespace {
// Requests from menus and panels are passed on to the host's two browsers or to the main window's
// style previews, and what should outlast the call is kept in fShownFilterCategory or HMSettings.
// Columns and view mode are set on both browsers but read back from the preset browser. Quick view
// works on the browser of the selected left tab, and its launch and finish both end the hover
// previews.
TWStylePreviewCtrlr* FiltersBrowserStyles() {
  return TWStylePreviewCtrlr::ofMainWindow();
}
}  // namespace

void PCController::showFilterCategories() {
  fShownFilterCategory.clear();
  if (TWStylePreviewCtrlr* styles = FiltersBrowserStyles()) styles->showCategory(QString());
}

void PCController::showFilterCategory(const QString& categoryName) {
  // An empty name is ignored, because showCategory takes it from showFilterCategories as the
  // request for no particular category.
  if (categoryName.isEmpty()) return;
  fShownFilterCategory = categoryName;
  if (TWStylePreviewCtrlr* styles = FiltersBrowserStyles()) styles->showCategory(categoryName);
}

void PCController::setBrowserColumns(int columns) {
  if (fHost)
    for (KTZPresetBrowser* browser : {fHost->presetBrowser(), fHost->filterBrowser()})
      if (browser) browser->setColumnCount(columns);
  // The setting is stored even without a host or browsers.
  HMSettings::sharedInstance()->setLastBrowserColumnMode(columns);
}

void PCController::setBrowserViewMode(int mode) {
  if (fHost)
    for (KTZPresetBrowser* browser : {fHost->presetBrowser(), fHost->filterBrowser()})
      if (browser) browser->setViewMode(mode);
  HMSettings::sharedInstance()->setPresetBrowserViewMode(mode);
}

int PCController::browserViewMode() const {
  KTZPresetBrowser* browser = fHost ? fHost->presetBrowser() : nullptr;
  // -1 stands for a missing browser, where browserColumnCount gives 0.
  return browser ? browser->viewMode() : -1;
}

KTZPresetBrowser* PCController::activePresetBrowser() const {
  if (!fHost) return nullptr;
  // With any tab other than the presets tab selected, the filter browser counts as the active one.
  return fHost->isLeftTabWidgetSelected(HMConstants::kPresetsTabName) ? fHost->presetBrowser() : fHost->filterBrowser();
}

bool PCController::canShowQvb() const {
  KTZPresetBrowser* browser = activePresetBrowser();
  return browser && browser->quickViewMode() == 1;
}

void PCController::onShowQVBMenuSlot() {
  KTZPresetBrowser* browser = activePresetBrowser();
  if (!browser) return;
  // The callback can arrive after this controller is gone; the guarded pointer is then null and
  // the result is dropped.
  QPointer<PCController> self(this);
  if (browser->showQuickView([self](int result) {
        if (self) self->qvbFinishedSlot(result);
      }))
    qvbLaunchedSlot();
}

void PCController::qvbLaunchedSlot() {
  if (!fHost) return;
  for (KTZPresetBrowser* browser : {fHost->presetBrowser(), fHost->filterBrowser()})
    if (browser) browser->endHoverPreview(false);
}

void PCController::qvbFinishedSlot(int result) {
  (void)result;
  qvbLaunchedSlot();
}

int PCController::browserColumnCount() const {
  KTZPresetBrowser* browser = fHost ? fHost->presetBrowser() : nullptr;
  return browser ? browser->columnCount() : 0;
}

void PCController::onBrowserPreview() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setPresetBrowserPreview(!settings->presetBrowserPreview());
}
