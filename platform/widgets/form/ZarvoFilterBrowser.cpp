// The widget set's filters browser skeleton.
#include "ZarvoFilterBrowser.h"

ZarvoFilterBrowser::ZarvoFilterBrowser(QWidget* parent, int flags, bool compact) : QWidget(parent), fFlags(flags) {
  (void)compact;
}

ZarvoFilterBrowser::~ZarvoFilterBrowser() = default;

void ZarvoFilterBrowser::toggleFilterStylePreview() {
  fStylePreview = !fStylePreview;
  emit filterStylePreviewSettingChanged(fStylePreview);
}
