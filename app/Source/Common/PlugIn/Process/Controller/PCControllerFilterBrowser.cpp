// The edit controller's requests to the filters browser of the left panel: which filter category
// it shows. The browser lists no categories until the effects' preset models exist, so the
// request is kept for it (and for the effects persona's tests).
#include "PCController.h"

void PCController::showFilterCategories() { fShownFilterCategory.clear(); }

void PCController::showFilterCategory(const QString& categoryName) { fShownFilterCategory = categoryName; }
