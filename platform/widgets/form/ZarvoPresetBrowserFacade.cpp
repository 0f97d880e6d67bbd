// The preset browser facade.
#include "ZarvoPresetBrowserFacade.h"

#include "ZarvoPresetBrowserController.h"

ZarvoPresetBrowserFacade::ZarvoPresetBrowserFacade(ZarvoPresetBrowser* browser, IQVPreferences* preferences)
    : fBrowser(browser), fPreferences(preferences) {}

ZarvoPresetBrowserFacade::~ZarvoPresetBrowserFacade() = default;

void ZarvoPresetBrowserFacade::setColorProfileName(const QString& name) {
  fColorProfileName = name;
  if (fBrowser && fBrowser->controller()) fBrowser->controller()->setDisplayProfile(name);
}

bool ZarvoPresetBrowserFacade::enterPresetCategory(int kind, const QVExploreKey& key) {
  return fBrowser && fBrowser->enterPresetCategory(kind, key);
}

QVExploreKey ZarvoPresetBrowserFacade::currentCategory() const {
  return fBrowser ? fBrowser->currentCategory() : QVExploreKey();
}
