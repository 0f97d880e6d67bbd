// The settings store's last place the browse module showed, kept under "BrowseLastBrowsedPath" in
// the view location's stored form (defined here, with the view location, because the store lies
// below it).
#include <shared_mutex>

#include "BRViewLocation.h"
#include "HMSettings.h"
#include "KTZSettings.h"

void HMSettings::readBrowseLastBrowsedPath() {
  auto* location = new BRViewLocation();
  location->setData(fStore->value("BrowseLastBrowsedPath", QByteArray()).toByteArray());
  setBrowseLastBrowsedPath(location);
  location->Release();
}

void HMSettings::writeBrowseLastBrowsedPath() {
  if (BRViewLocation* location = browseLastBrowsedPath()) {
    fStore->setValue("BrowseLastBrowsedPath", location->getData());
    location->Release();
  }
}

BRViewLocation* HMSettings::browseLastBrowsedPath() const {
  std::shared_lock<std::shared_mutex> lock(HMSettingsValueLock());
  if (fBrowseLastBrowsedPath) fBrowseLastBrowsedPath->AddRef();
  return fBrowseLastBrowsedPath;
}

void HMSettings::setBrowseLastBrowsedPath(BRViewLocation* location) {
  if (location) location->AddRef();
  BRViewLocation* old = nullptr;
  {
    std::unique_lock<std::shared_mutex> lock(HMSettingsValueLock());
    old = fBrowseLastBrowsedPath;
    fBrowseLastBrowsedPath = location;
  }
  if (old) old->Release();
}
