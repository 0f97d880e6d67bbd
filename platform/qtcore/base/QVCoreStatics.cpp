// Values of the outside edit-stack model.
#include "QVCoreStatics.h"

#include "QVStandInJournal.h"

namespace {
std::atomic<IQVHostConfig*> sUnsupportedSource{nullptr};
}  // namespace

void PCModel::setUnsupportedBundles(IQVHostConfig* hostConfig) { sUnsupportedSource.store(hostConfig); }
IQVHostConfig* PCModel::unsupportedBundlesSource() { return sUnsupportedSource.load(); }

const QStringList PCModel::kEffectsFilterList = {"effects"};
const QStringList PCModel::kEffectsFilterListHDR = {"effects_hdr"};

std::atomic<bool> QVCoreContext::sShowGpuPreferences{false};
std::atomic<bool> QVCoreContext::sGPUCompatibilityMode{false};
std::atomic<int> QVCoreStackBundlePortrait::sDefaultStyle{0};
std::atomic<int> QVCoreStackBundleDenoiseAI::sDefaultStyle{0};

void QVCoreStackBundlePortrait::loadDefaultStyleMap() {
  QVStandInJournal::started("QVCoreStackBundlePortrait", "QVCoreStackBundlePortrait::loadDefaultStyleMap");
}
