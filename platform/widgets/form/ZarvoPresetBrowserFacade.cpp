// The preset browser facade.
#include "ZarvoPresetBrowserFacade.h"

#include "ZarvoPresetBrowserController.h"

// Passes calls on to a preset browser and checks for a null one first, so callers need no check of
// their own: without a browser, setters do nothing and queries answer with an empty, zero, false
// or -1 value.
ZarvoPresetBrowserFacade::ZarvoPresetBrowserFacade(ZarvoPresetBrowser* browser, IQVPreferences* preferences)
    : fBrowser(browser), fPreferences(preferences) {}

ZarvoPresetBrowserFacade::~ZarvoPresetBrowserFacade() = default;

void ZarvoPresetBrowserFacade::setColorProfileName(const QString& name) {
  // Kept even when no controller is there to take it; only a controller present at this call
  // receives the name.
  fColorProfileName = name;
  if (fBrowser && fBrowser->controller()) fBrowser->controller()->setDisplayProfile(name);
}

bool ZarvoPresetBrowserFacade::enterPresetCategory(int kind, const QVExploreKey& key) {
  // False means either that there is no browser or that the browser refused the key.
  return fBrowser && fBrowser->enterPresetCategory(kind, key);
}

QVExploreKey ZarvoPresetBrowserFacade::currentCategory() const {
  return fBrowser ? fBrowser->currentCategory() : QVExploreKey();
}

void ZarvoPresetBrowserFacade::setListener(IQVPresetBrowserListener* listener) {
  if (fBrowser) fBrowser->setListener(listener);
}

// Zero can mean no browser, a browser that does not list presets, or an empty listing.
int ZarvoPresetBrowserFacade::reloadPresets() { return fBrowser ? fBrowser->reloadPresets() : 0; }

void ZarvoPresetBrowserFacade::setNoticeText(const QString& text) {
  if (fBrowser) fBrowser->setNoticeText(text);
}

void ZarvoPresetBrowserFacade::setPreviewPhoto(const QString& guid, const QByteArray& settings) {
  if (fBrowser) fBrowser->setPreviewPhoto(guid, settings);
}

void ZarvoPresetBrowserFacade::setPreviewOrientation(int orientation) {
  if (fBrowser) fBrowser->setPreviewOrientation(orientation);
}

void ZarvoPresetBrowserFacade::setColumnCount(int columns) {
  if (fBrowser) fBrowser->setColumnCount(columns);
}

int ZarvoPresetBrowserFacade::columnCount() const { return fBrowser ? fBrowser->columnCount() : 0; }

void ZarvoPresetBrowserFacade::setViewMode(int mode) {
  if (!fBrowser) return;
  // Any other mode selects thumbnails, as in the browser itself.
  if (mode == ZarvoPresetBrowser::kListView)
    fBrowser->setListView();
  else
    fBrowser->setThumbnailView();
}

// Thumbnails are 0 and the list is 1, so -1 tells a missing browser from both.
int ZarvoPresetBrowserFacade::viewMode() const { return fBrowser ? fBrowser->viewMode() : -1; }

int ZarvoPresetBrowserFacade::quickViewMode() const { return fBrowser ? fBrowser->quickViewMode() : 0; }

bool ZarvoPresetBrowserFacade::showQuickView(const std::function<void(int)>& finished) {
  // When this answers false, finished is never called.
  return fBrowser && fBrowser->showQuickView(finished);
}

void ZarvoPresetBrowserFacade::endHoverPreview(bool tell) {
  if (fBrowser) fBrowser->endHoverPreview(tell);
}

QString ZarvoPresetBrowserFacade::selectedPreset() const { return fBrowser ? fBrowser->selectedPreset() : QString(); }

void ZarvoPresetBrowserFacade::deleteSelectedPreset() {
  // The browser only emits a request and clears its selection; the deletion is left to whoever
  // handles the signal.
  if (fBrowser) fBrowser->deleteSelectedPreset();
}

void ZarvoPresetBrowserFacade::renameSelectedPreset() {
  if (fBrowser) fBrowser->renameSelectedPreset();
}
