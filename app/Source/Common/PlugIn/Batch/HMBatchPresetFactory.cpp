// The batch presets' factory and where the user's saved batches are kept.
#include "HMBatchPresetFactory.h"

#include "HMBatchPreset.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {
constexpr QVProductIDType kBrowseProductID = 9;
}  // namespace

QVPreset* HMBatchPresetFactory::create() { return new HMBatchPreset(); }

bool HMBatchPresetFactory::initializeUserPresets(QVPresetManager& manager) {
  // The browse product's presets: the batch is the browse module's.
  QVProductRef product = QVProductGetProductByID(kBrowseProductID, nullptr);
  CFURLRef url = nullptr;
  if (!product || QVProductGetSupportURLCopy(product, true, kQVProductSupportPresets, nullptr, true, &url) != 0 || !url)
    return false;
  const QString folder = QVQtPathUtils::pathFromURL(url);
  CFRelease(url);
  if (folder.isEmpty()) return false;
  QVQtCF::Ref<CFStringRef> base(QVQtCF::createString(folder));
  manager.initialize(QVString(base.get()), QVString("Batch"), QVString("batch"));
  return !manager.getModuleDataPath().isEmpty();
}
