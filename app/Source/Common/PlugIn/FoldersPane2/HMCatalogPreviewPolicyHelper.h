// The catalogue preview policies a user can pick for a catalogued folder, with their names: the
// one list the add-folder dialog, the preview-size menus and the sources panes all offer.
#pragma once

#include <QString>

#include <vector>

#include "QVExploreFolder.h"

struct HMCatalogPreviewTypeDescription {
  EQVExploreCatalogPreviewPolicy policy = kQVExploreCatalogPreviewPolicyNone;
  QString name;
};

class HMCatalogPreviewPolicyHelper {
 public:
  HMCatalogPreviewPolicyHelper() = delete;
  // Empties out, then appends "Minimal" (1), "Medium" (2) and "Standard Sized" (3), in that
  // order. The names are translated once, at the first call, and keep that language.
  static void getUserCatalogPreviewTypesDescriptions(std::vector<HMCatalogPreviewTypeDescription>& out);
};
