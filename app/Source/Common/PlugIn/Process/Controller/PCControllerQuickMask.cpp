// The edit controller's AI quick mask: the target layer's segmentation built or rebuilt on a worker
// behind a modal progress, a selection refined into mask pixels, the live overlay of chosen
// categories, and the personas the masks are used in.
#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "HMConstants.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "PCController.h"
#include "HMQuickMaskThread.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVAIQuickMask.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackConfigJobRefineAIQuickMask.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackMaskGroup.h"
#include "QVCoreViewController.h"
#include "QVCoreViewDataProvider.h"
#include "QVImage.h"
#include "QVLog.h"

namespace {
// Builds the AI segmentation of the target layer and turns a selection of its categories into mask
// pixels, a live overlay or a mask installed on a bundle. The slow steps run through
// HMQuickMaskThread::runPass behind a progress title, while the picture they work on is prepared
// beforehand on the calling thread. The segmentation is kept by the layer's stack, so
// makeTargetQuickMask() builds it only when none is held and the other methods go through it.
// Results come back as error codes, with out parameters cleared first.
QString QuickMaskTr(const char* text) { return QCoreApplication::translate("PCController", text); }

void QuickMaskTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: ") + line);
}

// Zero and 1007 are passed over here, but callers still return 1007 to their own callers.
void QuickMaskLog(int err) {
  if (err && err != 1007) QV_LOG_EVENT(err);
}

// A Grayscale8 image as a one-plane 8-bit memory image (one reference for the caller).
int QuickMaskImageOf(const QImage& grey, __QVImage*& out) {
  out = nullptr;
  const _QVRect bounds{0, 0, grey.width(), grey.height()};
  QVImageRef made = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, 8, 1, QVColorSpaceType(0), 0, QVImageDataSourceType(1), &made))
    return err;
  // Copied row by row because QImage pads its scan lines to a multiple of 4 bytes: a picture 5
  // pixels wide has rows of 8 bytes, of which only 5 are pixels.
  for (int y = 0; y < grey.height(); ++y)
    if (int err = QVImageWrite(made, _QVRect{0, y, grey.width(), 1}, 0, 0, grey.constScanLine(y), grey.width())) {
      // The half-written image is released and out stays null, so the caller has a reference to
      // give back only when the result is 0.
      QVImageRelease(made);
      return err;
    }
  out = made;
  return 0;
}
}  // namespace

// The pointer handed out is borrowed and carries no reference. Code that needs the mask to outlive
// a change in the stack should take the shared pointer from targetQuickMaskHeld().
int PCController::makeTargetQuickMask(QVAIQuickMask*& outMask) {
  outMask = nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack) return 1026;
  // 1. Built already: at once, no progress.
  if (std::shared_ptr<const QVAIQuickMask> held = stack->aiQuickMask()) {
    outMask = const_cast<QVAIQuickMask*>(held.get());
    return 0;
  }
  // 2. The picture it works on, on this thread.
  auto rgb = std::make_shared<std::vector<float>>();
  int32_t width = 0, height = 0;
  if (int err = stack->createAIQuickMaskOptimalImage(*rgb, width, height)) {
    QuickMaskLog(err);
    return err;
  }
  // 3-5. Built on a worker behind "Analyzing Image".
  const QString title = QuickMaskTr("Analyzing Image");
  ++fQuickMaskProgressRuns;
  fQuickMaskProgressTitle = title;
  QuickMaskTrace(QStringLiteral("progress ") + title);
  // A shared holder: the job captures a copy of the outer pointer, so the mask it stores on the
  // worker is the one read here once runPass() returns.
  auto built = std::make_shared<std::shared_ptr<const QVAIQuickMask>>();
  QRecursiveMutex* mutex = &fRecursiveMutex;
  const int err = HMQuickMaskThread::runPass(title, false, fHost ? fHost->hostWindow() : nullptr,
                                         [stack, rgb, width, height, mutex, built](const std::atomic<bool>* cancel) {
                                           const int code = stack->makeAIQuickMaskThreadSafe(cancel, *rgb, width,
                                                                                             height, mutex, *built);
                                           QuickMaskLog(code);
                                           return code;
                                         });
  if (err) return err;
  outMask = const_cast<QVAIQuickMask*>(built->get());
  QuickMaskTrace(
      QStringLiteral("quick mask made %1").arg(outMask ? outMask->buildNameFromCategories(~0ull) : QString()));
  return 0;
}

std::shared_ptr<const QVAIQuickMask> PCController::targetQuickMaskHeld(int& outErr) {
  QVAIQuickMask* made = nullptr;
  outErr = makeTargetQuickMask(made);
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (outErr || !stack) return nullptr;
  // Returns the stack's own shared pointer, looked up after the build, so the mask stays alive
  // even if the stack later replaces it.
  return stack->aiQuickMask();
}

// A mask without any segments counts as a failure. A null result comes with a non-zero outErr,
// 1026 if the build itself reported nothing, and the quick mask strokes are ended as well.
std::shared_ptr<const QVAIQuickMask> PCController::targetSegmentsHeld(int& outErr) {
  std::shared_ptr<const QVAIQuickMask> segments = targetQuickMaskHeld(outErr);
  if (segments && segments->segmentCount() > 0) return segments;
  endQuickMaskStrokes();
  if (outErr == 0) outErr = 1026;
  return nullptr;
}

// Unlike makeTargetQuickMask(), this never settles for a mask already held. Only when the layer
// uses the quick mask are the document's messages and the preview held back and the layer rendered
// again.
int PCController::rebuildTargetQuickMask(QVAIQuickMask*& outMask) {
  outMask = nullptr;
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  if (!stack) return 1026;
  const QString title = QuickMaskTr("Analyzing Image");
  const int index = fDocCtrlr->targetLayerIndex();
  // Read once, before the rebuild, so that the switching off, the restoring and the render on the
  // worker all follow the same answer.
  const bool uses = fDocCtrlr->usesAIQuickMask(index);
  QVCoreViewController* preview = previewController();
  // Done before the worker starts, so that neither messages nor the preview work with the document
  // while its masks are being replaced.
  if (uses) {
    fDocCtrlr->setMsgBroadcastingEnabled(false);
    if (preview) preview->clearDataProvider();
  }
  // Whatever happens next, the messages and the view's document come back.
  struct Restore {
    PCController* self;
    bool uses;
    QVCoreViewController* preview;
    // Runs on every return below, including a failed picture or a failed rebuild. Messages come
    // back before the view gets the document, and the new image is asked for last.
    ~Restore() {
      if (!uses) return;
      self->fDocCtrlr->setMsgBroadcastingEnabled(true);
      if (preview) preview->setDataProvider(self->fDocCtrlr, false);
      self->needsImage();
    }
  } restore{this, uses, preview};
  auto rgb = std::make_shared<std::vector<float>>();
  int32_t width = 0, height = 0;
  if (int err = stack->createAIQuickMaskOptimalImage(*rgb, width, height)) {
    QuickMaskLog(err);
    return err;
  }
  ++fQuickMaskProgressRuns;
  fQuickMaskProgressTitle = title;
  QuickMaskTrace(QStringLiteral("progress ") + title);
  PCStackDocCtrlr* doc = fDocCtrlr;
  QRecursiveMutex* mutex = &fRecursiveMutex;
  std::atomic<int>* renders = &fQuickMaskRebuildRenders;
  const int err = HMQuickMaskThread::runPass(
      title, false, fHost ? fHost->hostWindow() : nullptr,
      [doc, stack, index, uses, rgb, width, height, mutex, renders](const std::atomic<bool>* cancel) {
        int code = doc->rebuildAIQuickMask(index, *rgb, width, height, mutex, cancel);
        QuickMaskLog(code);
        // After an error there is nothing new to render, and a layer that does not use the mask
        // needs no render.
        if (code || !uses) return code;
        // The layer's masks follow the new segmentation: one render of the layer's stack.
        QVCoreStackCreateImageParams params(QStringLiteral("TestImageRenderID"), 1.0f);
        QVCoreImage* image = nullptr;
        // Counted on the worker thread, hence the atomic.
        renders->fetch_add(1);
        code = stack->createImage(params, image);
        // The picture is not wanted, only the work the render does, so its reference is given back
        // at once, even when createImage() reports an error.
        if (image) image->Release();
        QuickMaskLog(code);
        return code;
      });
  if (err) return err;
  // Taken from the stack, so it is borrowed in the same way as in makeTargetQuickMask(). It stays
  // null if the stack holds no mask, although the result is 0.
  if (std::shared_ptr<const QVAIQuickMask> held = stack->aiQuickMask())
    outMask = const_cast<QVAIQuickMask*>(held.get());
  return 0;
}

// Refines the chosen categories into a greyscale picture. The job passes through three stages in a
// fixed order: initialize() here, workerStep() on the worker, then mainThreadStep() back here,
// after which the pixels can be read.
int PCController::createTargetAIQuickMaskImage(QVAIQuickMaskSelection selection, bool inverted, QImage& outImage) {
  outImage = QImage();
  if (!selection) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  QVCoreStackLayer* layer = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  PCStackCtrlr* stack = layer ? layer->stackCtrlr() : nullptr;
  auto job = std::make_shared<QVCoreStackConfigJobRefineAIQuickMask>();
  if (int err = job->initialize(fDocCtrlr, stack, selection, inverted)) {
    QuickMaskLog(err);
    return err;
  }
  const QString title = QuickMaskTr("Creating mask");
  ++fQuickMaskProgressRuns;
  fQuickMaskProgressTitle = title;
  QuickMaskTrace(QStringLiteral("progress ") + title);
  // A one-time request: it is read and cleared before the run, so it cancels this refinement and
  // not the next one as well.
  const bool cancelAtOnce = fCancelNextQuickMaskRefine;
  fCancelNextQuickMaskRefine = false;
  const int err = HMQuickMaskThread::runPass(title, true, fHost ? fHost->hostWindow() : nullptr,
                                         [job, cancelAtOnce](const std::atomic<bool>* cancel) {
                                           // A cancelled job still goes through workerStep(); the
                                           // job's own error() is what tells runPass(), and so the
                                           // caller, how it ended.
                                           if (cancelAtOnce || cancel->load()) job->cancel();
                                           job->workerStep();
                                           QuickMaskLog(job->error());
                                           return job->error();
                                         });
  if (err) return err;
  job->mainThreadStep();
  outImage = job->refineMaskPixels();
  // A job that ends without an error but has no pixels becomes 1003, so a result of 0 means a
  // usable image.
  return outImage.isNull() ? 1003 : 0;
}

// The same refinement as a memory image. On success the caller owns one reference and must release
// it.
int PCController::createTargetAIQuickMaskPixels(QVAIQuickMaskSelection selection, bool flag, __QVImage*& outImage) {
  outImage = nullptr;
  QImage pixels;
  if (int err = createTargetAIQuickMaskImage(selection, flag, pixels)) return err;
  const int err = QuickMaskImageOf(pixels, outImage);
  QuickMaskLog(err);
  return err;
}

// Half a percent of the longer side of the picture at 100%: 6000 by 4000 gives 6000 * 0.005 = 30.
// Without a preview or a provider the radius is 0.
float PCController::calcAIQuickMaskOverlayBlurRadius() {
  QVCoreViewController* preview = previewController();
  QVCoreViewDataProvider* provider = preview ? preview->dataProvider() : nullptr;
  if (!provider) return 0.0f;
  const _QVRectF shown = provider->filteredImageRectAt100();
  return float(std::max(shown.width, shown.height)) * 0.005f;
}

int PCController::beginTargetAIQuickMaskOverlay(QVAIQuickMask*& outMask) {
  // Measured before the mask is made, but handed over only once the stack has an overlay to set it
  // on.
  const float radius = calcAIQuickMaskOverlayBlurRadius();
  outMask = nullptr;
  if (int err = makeTargetQuickMask(outMask)) return err;
  PCStackCtrlr* stack = fDocCtrlr && fDocCtrlr->targetLayer() ? fDocCtrlr->targetLayer()->stackCtrlr() : nullptr;
  if (!stack) return 1026;
  // If this fails, outMask already points at the mask, so callers must go by the result and not by
  // the pointer.
  if (int err = stack->makeAIQuickMaskOverlay()) {
    QuickMaskLog(err);
    return err;
  }
  stack->setAIQuickMaskOverlayBlurRadius(radius);
  return 0;
}

int PCController::endTargetAIQuickMaskOverlay() {
  PCStackCtrlr* stack = fDocCtrlr && fDocCtrlr->targetLayer() ? fDocCtrlr->targetLayer()->stackCtrlr() : nullptr;
  if (!stack) return 1026;
  if (int err = stack->removeAIQuickMaskOverlay()) {
    // A 1026 from the removal is kept out of the log but still returned, and no new image is asked
    // for.
    QuickMaskLog(err == 1026 ? 0 : err);
    return err;
  }
  needsImage();
  return 0;
}

void PCController::setTargetAIQuickMaskOverlaySelection(QVAIQuickMaskSelection selected,
                                                        QVAIQuickMaskSelection highlighted) {
  PCStackCtrlr* stack = fDocCtrlr && fDocCtrlr->targetLayer() ? fDocCtrlr->targetLayer()->stackCtrlr() : nullptr;
  // The stack's answer decides whether a new image is needed, so a call it answers with false
  // costs no render.
  if (stack && stack->setAIQuickMaskOverlaySelection(selected, highlighted)) needsImage();
}

void PCController::switchToEffects() { switchPersonality(HMConstants::kQVKTZPluginIDDovraEffects, false); }

void PCController::switchToLocalAdjustments() { switchPersonality(HMConstants::kQVKTZPluginIDLocalAdjustments, false); }

// Makes the bundle the target, then gives it either a plain mask or one refined from the selected
// categories. The mask is set only after every earlier step has succeeded, so an error before that
// leaves the bundle's mask unchanged, though the bundle stays the target.
int PCController::installQuickMask(QVCoreStackBundle* bundle, QVAIQuickMaskSelection selection, bool paintOut) {
  if (!bundle) return 1026;
  setTargetBundle(bundle);
  // Confirms that the bundle really became the one whose mask is edited, since
  // setTargetBundleColorMask() below takes no bundle and works on the current target.
  if (maskPixelsBundle() != bundle) return 1026;
  QVCoreStackMaskBundleColor color;
  // An empty selection needs no segmentation, so this path shows no progress: black when painting
  // out, white otherwise.
  if (!selection) {
    // A plain mask: the whole photo or none of it.
    if (paintOut)
      color.setColorBlack();
    else
      color.setColorWhite();
    return setTargetBundleColorMask(color, QuickMaskTr("AI Mask"));
  }
  QVAIQuickMask* mask = nullptr;
  if (int err = makeTargetQuickMask(mask)) return err;
  // Categories this photo does not have are dropped. If none remain the result is 1006, and the
  // empty selection is not taken for the plain mask above.
  selection = mask->filterUnavailableCategories(selection);
  if (!selection) return 1006;
  QImage pixels;
  if (int err = createTargetAIQuickMaskImage(selection, paintOut, pixels)) return err;
  // Asked again because the analysis and the refinement ran in between; if the target has moved
  // on, the pixels would land on another bundle.
  if (maskPixelsBundle() != bundle) return 1026;
  color.setMaskImage(pixels);
  // The pixels are saved under the id of the bundle's stack before the mask is set, so a failed
  // save installs nothing.
  if (int err = color.savePixels(bundle->stackCtrlr()->uniqueID())) return err;
  // The picture was already refined with paintOut as its inversion; the flag and the categories
  // are stored beside it so the mask keeps a record of what it was made from.
  color.setInverted(paintOut);
  color.setAIQuickMaskCategories(selection);
  const int err = setTargetBundleColorMask(color, QuickMaskTr("AI Mask"));
  if (!err) QuickMaskTrace(QStringLiteral("quick mask installed %1").arg(mask->buildNameFromCategories(selection)));
  return err;
}
