// The edit controller's requests to the filters browser of the left panel: which filter category
// it shows (the main window's style previews run the browser); the request is also kept.
#include "HMMainWindow.h"
#include "PCController.h"
#include "TWStylePreviewCtrlr.h"

namespace {
TWStylePreviewCtrlr* FiltersBrowserStyles() {
  return HMMainWindow::sInstance ? HMMainWindow::sInstance->stylePreviewCtrlr() : nullptr;
}
}  // namespace

void PCController::showFilterCategories() {
  fShownFilterCategory.clear();
  if (TWStylePreviewCtrlr* styles = FiltersBrowserStyles()) styles->showCategory(QString());
}

void PCController::showFilterCategory(const QString& categoryName) {
  if (categoryName.isEmpty()) return;
  fShownFilterCategory = categoryName;
  if (TWStylePreviewCtrlr* styles = FiltersBrowserStyles()) styles->showCategory(categoryName);
}
