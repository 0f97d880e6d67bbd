// The user's catalogue preview policies: built once, copied to every caller.
#include "HMCatalogPreviewPolicyHelper.h"

#include <QCoreApplication>

void HMCatalogPreviewPolicyHelper::getUserCatalogPreviewTypesDescriptions(
    std::vector<HMCatalogPreviewTypeDescription>& out) {
  // A function-local static: concurrent first calls build it once.
  static const std::vector<HMCatalogPreviewTypeDescription> sPolicies = [] {
    const auto name = [](const char* text) {
      return QCoreApplication::translate("HMCatalogPreviewPolicyHelper", text);
    };
    return std::vector<HMCatalogPreviewTypeDescription>{
        {kQVExploreCatalogPreviewPolicyMinimal, name("Minimal")},
        {kQVExploreCatalogPreviewPolicyMedium, name("Medium")},
        {kQVExploreCatalogPreviewPolicyStandard, name("Standard Sized")},
    };
  }();
  out = sPolicies;
}
