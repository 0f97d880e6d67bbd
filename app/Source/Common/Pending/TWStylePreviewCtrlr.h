// The preview of the selected effects style beside the filters browser. Until it is built it keeps
// the browser and the height it was made with and counts how often its data was set up.
#pragma once

#include <QPointer>

#include "ZarvoFilterBrowser.h"

class TWStylePreviewCtrlr {
 public:
  TWStylePreviewCtrlr(ZarvoFilterBrowser* browser, int minimumHeight) : fBrowser(browser), fMinimumHeight(minimumHeight) {}

  void initializePreviewData() { ++fInitCount; }

  ZarvoFilterBrowser* browser() const { return fBrowser.data(); }
  int minimumHeight() const { return fMinimumHeight; }
  int initCount() const { return fInitCount; }

 private:
  QPointer<ZarvoFilterBrowser> fBrowser;
  int fMinimumHeight;
  int fInitCount = 0;
};
