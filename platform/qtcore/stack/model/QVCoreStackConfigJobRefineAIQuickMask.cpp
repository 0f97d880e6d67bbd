// The quick mask's refinement: render, refine at the render's size, then laid over the photo.
#include "QVCoreStackConfigJobRefineAIQuickMask.h"

#include <algorithm>
#include <cmath>

#include "PCStackCtrlr.h"
#include "QVAIQuickMask.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayerMasks.h"
#include "QVCoreStackMaskGroup.h"

// Prepares a refinement in two steps. This one reads everything it needs from the stack: the mask,
// the usable categories, the photo's size, the crop and a render as linear RGB. workerStep then
// works on those stored values and leaves its result in fPixels. Both report through fError, and a
// failure here makes workerStep return at once.
int QVCoreStackConfigJobRefineAIQuickMask::initialize(QVCoreStackDocCtrlr* doc, PCStackCtrlr* stack, uint64_t selection,
                                                      bool inverted) {
  (void)doc;
  // Set first, so the early returns below that name no other code report this one.
  fError = 1026;
  if (!stack || !stack->hasPixels()) return fError;
  fMask = stack->aiQuickMask();
  if (!fMask) return fError;
  fSelection = fMask->filterUnavailableCategories(selection);
  if (!fSelection) return fError = 1006;
  fInverted = inverted;
  const _QVRectF whole = stack->origImageRectAt100();
  fPhoto = QSize(int(std::lround(whole.width)), int(std::lround(whole.height)));
  fSize = QVCoreStackMaskGroup::pixelsSizeFor(fPhoto);
  stack->cropInfo(fCrop);
  const _QVRectF shown = stack->filteredImageRectAt100();
  const double longer = std::max(shown.width, shown.height);
  if (fSize.isEmpty() || !(longer > 0)) return fError;
  // Only ever shrinks: a longer side of twice kRefineSide gives 0.5, a smaller picture keeps 1.
  const float scale = longer > kRefineSide ? float(kRefineSide / longer) : 1.0f;
  QVCoreStackCreateImageParams params(QStringLiteral("ai_quick_mask_refine"), scale);
  params.outputDepth = 8;
  QVCoreImage* render = nullptr;
  if (int err = stack->createImage(params, render)) return fError = err;
  const bool read = QVCoreStackLayerMasks::linearRGB(render, fRGB, fWidth, fHeight);
  // Released whether or not the pixels could be read; fRGB holds what is needed from here on.
  render->Release();
  return fError = read ? 0 : 1003;
}

void QVCoreStackConfigJobRefineAIQuickMask::workerStep() {
  if (fError) return;
  QImage frame;
  fError = fMask->refine(fSelection, fRGB.data(), fWidth, fHeight, fInverted, &fCancel, frame);
  if (fError) return;
  // Asked again because refine can return without an error after a cancel; no pixels are laid over
  // the photo then.
  if (fCancel.load()) {
    fError = 1007;
    return;
  }
  fPixels = QVCoreStackLayerMasks::ofRenderFrame(frame, fPhoto, fSize, fCrop);
  if (fPixels.isNull()) fError = 1003;
}
