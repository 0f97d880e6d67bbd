// An export option as a module step: the module it names, looked up once, and the step it
// appends to the older export parameters.
#include "HMExportPaneStepBase.h"

#include "HMBatchStep.h"
#include "HMExportParams.h"
#include "KTZApplyInterface.h"
#include "KTZPreset.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "QVQtCF.h"

// Ties an export option to the module that carries it out. initialize takes the id and preset from
// a step and looks up the product, which then feeds the preset trees and the display name.
// saveStep later asks the derived class for a preset and wraps it in a new step under the same id,
// so initialize has to run first. The apply interface is held by reference count and released
// here.
HMExportPaneStepBase::~HMExportPaneStepBase() {
  if (fApply) fApply->Release();
}

void HMExportPaneStepBase::setApplyInterface(KTZApplyInterface* apply) {
  // AddRef comes before Release so that passing the object already held cannot drop its last
  // reference in between.
  if (apply) apply->AddRef();
  if (fApply) fApply->Release();
  fApply = apply;
}

int HMExportPaneStepBase::initialize(HMBatchStep* step, KTZApplyInterface* apply) {
  setApplyInterface(apply);
  fPluginID = step ? step->pluginID() : QString();
  fPreset = step ? step->preset() : nullptr;
  QVQtCF::Ref<CFStringRef> id(QVQtCF::createString(fPluginID));
  __QVProduct* const earlier = fProduct;
  fProduct = QVProductGetProductWithKTZPluginID(id.get());
  // The trees of an earlier product go; a module without a product has none.
  if (earlier) {
    fUserPresets.initialize(nullptr, kQVPresetManagerUser);
    fSharedPresets.initialize(nullptr, kQVPresetManagerShared);
    fFavorites.initialize(nullptr, kQVPresetManagerFavorites);
    fFactoryPresets.initialize(nullptr, kQVPresetManagerFactory);
  }
  if (!fProduct) {
    fDisplayName.clear();
    QVLogUTF8("Export: No product for the step of module %s.\n", fPluginID.toUtf8().constData());
    return 0;
  }
  fDisplayName = QVQtCF::toQString(QVProductGetDisplayName(fProduct));
  fUserPresets.initialize(fProduct, kQVPresetManagerUser);
  fSharedPresets.initialize(fProduct, kQVPresetManagerShared);
  fFavorites.initialize(fProduct, kQVPresetManagerFavorites);
  if (QVProductGetID(fProduct) == 3) fFactoryPresets.initialize(fProduct, kQVPresetManagerFactory);
  return 0;
}

bool HMExportPaneStepBase::saveStep(HMExportParams* params, bool flag) {
  if (!params) return false;
  KTZPreset* preset = createStepPreset(flag);
  if (!preset) return false;
  auto* step = new HMBatchStep();
  step->setPreset(preset);
  step->setPluginID(fPluginID);
  step->setEditStep(editStep());
  params->addStep(step);
  // These give up the function's own references, so step and preset must not be used after this
  // point.
  step->Release();
  preset->Release();
  return true;
}
