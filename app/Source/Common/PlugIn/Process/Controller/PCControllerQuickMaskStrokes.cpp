// The edit controller's quick mask from strokes: the picture the keep and drop strokes are drawn
// over, their overlay on the preview, the graph cut on a worker, and the mask installed as a step.
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "PCController.h"
#include "HMQuickMaskThread.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskBundleColor.h"
#include "QVCoreStackQuickMask.h"
#include "QVLog.h"
#include "QVOpenCVCalls.h"
#include "QVOpenCVModule.h"

// Holds the session behind quick masks built from strokes. A begin call renders the stack's
// picture, turns it into 8-bit colours, puts up the stroke overlay and stores all of it in
// fQuickStrokes. The show, refine and install calls then work at that picture's size and turn down
// images of another size. Refining turns keep and drop marks into a mask, on a worker unless the
// picture is too small, and installing ends the session before it sets the mask on the bundle.
// endQuickMaskStrokes is the one place that frees the session, and each public begin calls it
// first.
struct PCController::QuickStrokes {
  QVRef<QVCoreStackBundle> bundle;                  // the target bundle the mask is for (none for super select's)
  PCStackCtrlr* stack = nullptr;                    // its stack (the bundle's reference keeps it)
  // Shared and constant, so a refine pass can hold it on the worker without copying it, whatever
  // becomes of the session meanwhile.
  std::shared_ptr<const std::vector<uint8_t>> rgb;  // the picture, three 8-bit samples a pixel
  int32_t width = 0, height = 0;
};

namespace {
QString StrokesTr(const char* text) { return QCoreApplication::translate("PCController", text); }

// Linear light as display levels (the picture the graph cut compares colours in).
uint8_t DisplayLevel(float linear) {
  const float v = std::clamp(linear, 0.0f, 1.0f);
  // The sRGB transfer curve, straight near black and a power above it: linear 0.001 gives 3.29 and
  // so level 3, linear 0.18 gives about 117.6 and so level 118.
  return uint8_t(std::lround(255.0f * (v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f)));
}

void StrokesTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: ") + line);
}
}  // namespace

int PCController::beginQuickMaskStrokes() {
  endQuickMaskStrokes();
  QVCoreStackBundle* bundle = maskPixelsBundle();
  auto* stack = bundle ? dynamic_cast<PCStackCtrlr*>(bundle->stackCtrlr()) : nullptr;
  return beginQuickMaskPicture(stack, bundle);
}

int PCController::beginSuperSelectPicture() {
  endQuickMaskStrokes();
  return beginQuickMaskPicture(fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr, nullptr);
}

// Expects the caller to have ended any earlier session, as it overwrites fQuickStrokes without
// freeing it. The field is set last, so every error return leaves no session behind.
int PCController::beginQuickMaskPicture(PCStackCtrlr* stack, QVCoreStackBundle* bundle) {
  if (!stack) return 1026;
  std::vector<float> linear;
  int32_t width = 0, height = 0;
  if (int err = stack->createAIQuickMaskOptimalImage(linear, width, height)) {
    // 1007 goes back to the caller like the other codes but is not logged as an event.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The sides are widened before they are multiplied: 50000 x 50000 pixels would already overflow
  // 32-bit arithmetic. The loop below relies on three floats being there for each pixel.
  if (width <= 0 || height <= 0 || linear.size() < size_t(width) * size_t(height) * 3) return 1003;
  auto rgb = std::make_shared<std::vector<uint8_t>>(size_t(width) * size_t(height) * 3);
  for (size_t i = 0; i < rgb->size(); ++i) (*rgb)[i] = DisplayLevel(linear[i]);
  if (int err = stack->makeQuickMaskStrokeOverlay(HMSettings::sharedInstance()->quickMaskOverlayOpacity())) {
    QV_LOG_EVENT(err);
    return err;
  }
  auto* strokes = new QuickStrokes();
  // Super select passes no bundle, and a session without one can be refined but not installed.
  if (bundle) {
    bundle->AddRef();
    strokes->bundle = QVRef<QVCoreStackBundle>(bundle);
  }
  strokes->stack = stack;
  strokes->rgb = std::move(rgb);
  strokes->width = width;
  strokes->height = height;
  fQuickStrokes = strokes;
  StrokesTrace(QStringLiteral("quick mask strokes begun %1 x %2").arg(width).arg(height));
  return 0;
}

QSize PCController::quickMaskPictureSize() const {
  return fQuickStrokes ? QSize(fQuickStrokes->width, fQuickStrokes->height) : QSize();
}

// Without a session the point comes back unchanged with a scale of 1.
QPointF PCController::quickMaskPictureOfCanvas(QPointF canvas, double& outScale) const {
  outScale = 1.0;
  if (!fQuickStrokes) return canvas;
  return canvasToLayerMask(fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr, quickMaskPictureSize(), canvas, outScale);
}

// Marks are read by exact level: 255 is a keep stroke, 0 a drop stroke, anything between leaves
// the pixel as the mask has it. With a mask level of 200, a mark of 128 shows keep 200, a mark of
// 255 shows keep 255, and a mark of 0 shows keep 0 with drop 255.
void PCController::showQuickMaskStrokes(const QImage& marks, const QImage& mask) {
  if (!fQuickStrokes || marks.size() != quickMaskPictureSize()) return;
  const int32_t w = fQuickStrokes->width, h = fQuickStrokes->height;
  std::vector<uint8_t> keep(size_t(w) * size_t(h), 0), drop(size_t(w) * size_t(h), 0);
  const QImage grey = marks.convertToFormat(QImage::Format_Grayscale8);
  // A mask of another size, or a null one, counts as no mask yet, so just the strokes are shown.
  const QImage made = mask.size() == marks.size() ? mask.convertToFormat(QImage::Format_Grayscale8) : QImage();
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* m = grey.constScanLine(y);
    const uint8_t* r = made.isNull() ? nullptr : made.constScanLine(y);
    for (int32_t x = 0; x < w; ++x) {
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      // What is kept: the mask made so far and the keep strokes since; the drop strokes on top.
      keep[at] = std::max<uint8_t>(r ? r[x] : 0, m[x] == 255 ? 255 : 0);
      if (m[x] == 0) {
        drop[at] = 255;
        keep[at] = 0;
      }
    }
  }
  fQuickStrokes->stack->setQuickMaskStrokeMarks(keep, drop, w, h);
}

int PCController::refineQuickMaskStrokes(const QImage& marks, QImage& outMask) {
  outMask = QImage();
  if (!fQuickStrokes || marks.size() != quickMaskPictureSize()) return 1026;
  const int32_t pictureWidth = fQuickStrokes->width, pictureHeight = fQuickStrokes->height;
  // The pass works at the scale the picture is given (a picture within the pass's budget as it
  // is): the keep and drop strokes as brush images at it, the picture's colours too.
  const double scale =
      QVCoreStackQuickMask::calcScale(QSizeF(pictureWidth, pictureHeight), QVCoreStackQuickMask::kPassFactor);
  const QRect whole(0, 0, pictureWidth, pictureHeight);
  const QImage passMarks = QVCoreStackQuickMask::marksOfBrushImages(
      QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kKeep, scale, whole),
      QVCoreStackQuickMask::createBrushImage(marks, QVCoreStackQuickMask::kDrop, scale, whole));
  if (passMarks.isNull()) return 1026;
  const int32_t w = passMarks.width(), h = passMarks.height();
  auto labels = std::make_shared<std::vector<uint8_t>>(size_t(w) * size_t(h));
  // Copied row by row because QImage pads its scan lines to four bytes, while the label buffer is
  // packed: a row 5 pixels wide takes 8 bytes in the image and 5 here.
  for (int32_t y = 0; y < h; ++y) std::copy_n(passMarks.constScanLine(y), w, labels->data() + size_t(y) * size_t(w));
  auto result = std::make_shared<std::vector<uint8_t>>(size_t(w) * size_t(h), 0);
  std::shared_ptr<const std::vector<uint8_t>> rgb = fQuickStrokes->rgb;
  // Labels and colours are indexed alike in the pass, so the picture has to shrink to the marks'
  // size whenever the two differ.
  if (w != pictureWidth || h != pictureHeight) {
    const QImage picture(rgb->data(), pictureWidth, pictureHeight, qsizetype(pictureWidth) * 3, QImage::Format_RGB888);
    const QImage small = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto samples = std::make_shared<std::vector<uint8_t>>(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y)
      std::copy_n(small.constScanLine(y), size_t(w) * 3, samples->data() + size_t(y) * size_t(w) * 3);
    rgb = std::move(samples);
  }
  // Brings the result back to the size of the marks, since showing and installing both compare
  // against the picture's full size.
  const auto made = [&] {
    QImage mask(w, h, QImage::Format_Grayscale8);
    for (int32_t y = 0; y < h; ++y) std::copy_n(result->data() + size_t(y) * size_t(w), w, mask.scanLine(y));
    return mask.size() == marks.size() ? mask
                                       : mask.scaled(marks.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  if (!QVCoreStackQuickMask::refines(w, h)) {
    // Too small to refine: the keep strokes are the mask as they are, at once.
    QVCoreStackQuickMask::createMaskPixels(rgb->data(), w, h, labels->data(), result->data());
    outMask = made();
    StrokesTrace(QStringLiteral("quick mask too small to refine: the strokes kept"));
    return 0;
  }
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  // Checked after the small case above, which therefore returns its mask even when the module is
  // not there.
  if (!opencv || !opencv->grabCutMask) return 1026;
  const QString title = StrokesTr("Building AI Mask");
  ++fQuickMaskProgressRuns;
  fQuickMaskProgressTitle = title;
  StrokesTrace(QStringLiteral("progress ") + title);
  // The buffers are captured as shared pointers by value, so the worker's copies keep them alive
  // on their own. On an error outMask stays null, as it was cleared on entry.
  const int err = HMQuickMaskThread::runPass(
      title, false, fHost ? fHost->hostWindow() : nullptr, [rgb, labels, result, w, h](const std::atomic<bool>*) {
        return QVCoreStackQuickMask::createMaskPixels(rgb->data(), w, h, labels->data(), result->data());
      });
  if (err) {
    if (err != 1007 && err != 1005) QV_LOG_EVENT(err);
    return err;
  }
  outMask = made();
  StrokesTrace(QStringLiteral("quick mask refined"));
  return 0;
}

int PCController::installQuickMaskStrokes(const QImage& mask, bool refineEdge) {
  QVCoreStackMaskBundleColor color;
  color.setRefineEdge(refineEdge);
  return installQuickMaskStrokes(mask, color, StrokesTr("Quick Mask"));
}

int PCController::installQuickMaskStrokes(const QImage& mask, const QVCoreStackMaskBundleColor& color,
                                          const QString& text) {
  // These refusals leave the session open, so the strokes are still there; past
  // endQuickMaskStrokes below, a failure has already closed it.
  if (!fQuickStrokes || !fQuickStrokes->bundle || mask.size() != quickMaskPictureSize()) return 1026;
  // Has to run before the session ends, because quickMaskPixelsOf reads the stack and the picture
  // size from it. The bundle comparison and the model id below need it for the same reason.
  const QImage pixels = quickMaskPixelsOf(mask, color.refineEdge());
  // The target may have moved meanwhile: the mask goes to the bundle it was drawn for.
  const bool target = maskPixelsBundle() == fQuickStrokes->bundle.get();
  const QString model = fQuickStrokes->stack ? fQuickStrokes->stack->uniqueID() : QString();
  endQuickMaskStrokes();
  if (pixels.isNull() || !target) return 1026;
  QVCoreStackMaskBundleColor made = color;
  made.setMaskImage(pixels);
  // The pixels are saved before the mask is set, so a failed save leaves the bundle's mask
  // untouched and adds no step.
  if (int err = made.savePixels(model)) return err;
  return setTargetBundleColorMask(made, text);
}

QImage PCController::quickMaskPixelsOf(const QImage& mask, bool refineEdge) const {
  if (!fQuickStrokes || mask.size() != quickMaskPictureSize()) return QImage();
  return QVCoreStackQuickMask::createRefinedMask(mask, fQuickStrokes->stack, refineEdge);
}

void PCController::setQuickMaskStrokesOpacity(float opacity) {
  // Only remakes an overlay that is already up; it never brings one back.
  if (!fQuickStrokes || !fQuickStrokes->stack->hasQuickMaskStrokeOverlay()) return;
  if (int err = fQuickStrokes->stack->makeQuickMaskStrokeOverlay(opacity)) QV_LOG_EVENT(err);
}

// May be called with no session, and then just ends the super select preview. The field is cleared
// before the overlay goes, so nothing reached from here finds a session half torn down.
void PCController::endQuickMaskStrokes() {
  // A filter super select shows over the picture goes with it.
  endSuperSelectPreview();
  QuickStrokes* strokes = fQuickStrokes;
  fQuickStrokes = nullptr;
  if (!strokes) return;
  // The overlay goes before the delete, which drops the bundle reference that keeps the stack.
  if (strokes->stack->hasQuickMaskStrokeOverlay()) strokes->stack->removeQuickMaskStrokeOverlay();
  delete strokes;
}
