// The edit document's side of the quick mask: which layers mask by its categories, and a layer's
// segmentation built again.
#include <memory>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVAIQuickMask.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"

// Finds a layer's stack by index, then either searches its mask colour bundles for quick mask
// category bits or asks the stack for a new segmentation. Both methods treat an index outside
// 0..numLayers()-1 like a layer without a stack: the query answers false and the rebuild gives
// 1005. The search stops at the first bundle with a category bit set.
bool PCStackDocCtrlr::usesAIQuickMask(int layerIndex) const {
  PCStackCtrlr* stack = layerIndex >= 0 && layerIndex < numLayers() ? localImageStackCtrlr(layerIndex) : nullptr;
  if (!stack) return false;
  for (int g = 0; g < stack->numGroups(); ++g) {
    QVCoreStackGroup* group = stack->groupAtIndex(g);
    for (int b = 0; group && b < group->numBundles(); ++b) {
      QVCoreStackBundle* bundle = group->bundleAtIndex(b);
      QVCoreStackMaskBundleColor color;
      if (bundle && bundle->maskGroup() && bundle->maskGroup()->colorBundle(color) && color.aiQuickMaskCategoryBits())
        return true;
    }
  }
  return false;
}

int PCStackDocCtrlr::rebuildAIQuickMask(int layerIndex, const std::vector<float>& rgb, int32_t width, int32_t height,
                                        QRecursiveMutex* mutex, const std::atomic<bool>* cancel) {
  PCStackCtrlr* stack = layerIndex >= 0 && layerIndex < numLayers() ? localImageStackCtrlr(layerIndex) : nullptr;
  if (!stack) return 1005;
  // Local to this call and dropped on return, so the caller learns only the stack's code.
  std::shared_ptr<const QVAIQuickMask> made;
  return stack->makeAIQuickMaskThreadSafe(cancel, rgb, width, height, mutex, made);
}
