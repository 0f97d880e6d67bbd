// The maker of the older watermark module's presets.
#include "HMWatermarkPresetFactory.h"

#include "HMWatermarkPreset.h"
#include "QVProduct.h"
#include "QVProductNames.h"

// Makes empty watermark records for a preset manager to fill; createWithName passes this same
// maker to loadPreset, which is what its cast to HMWatermarkPreset relies on.
QVPreset* HMWatermarkPresetFactory::create() { return new HMWatermarkPreset(); }

HMWatermarkPreset* HMWatermarkPresetFactory::createWithName(const QVString& name) {
  QVProductRef product = QVProductGetProduct(kQVProductDovraWatermark, nullptr);
  if (!product) return nullptr;
  QVPresetManager presets(product, true);
  const QVString favorites(kQVProductFavorites);
  if (!presets.categoryExists(favorites)) return nullptr;
  HMWatermarkPresetFactory factory;
  return static_cast<HMWatermarkPreset*>(presets.loadPreset(favorites, &factory, name));
}
