// The widget set's filters browser.
#include "ZarvoFilterBrowser.h"

ZarvoFilterBrowser::ZarvoFilterBrowser(QWidget* parent, int flags, bool compact)
    : ZarvoPresetBrowser(parent, flags), fCompact(compact) {}

ZarvoFilterBrowser::~ZarvoFilterBrowser() = default;

void ZarvoFilterBrowser::toggleFilterStylePreview() {
  fStylePreview = !fStylePreview;
  emit filterStylePreviewSettingChanged(fStylePreview);
}
