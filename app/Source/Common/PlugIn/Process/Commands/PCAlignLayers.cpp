// Aligning layers.
#include "PCAlignLayers.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <memory>

#include "CBaseCore.h"
#include "PCEditDocsLog.h"
#include "PCModalRun.h"
#include "PCStackCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVGeometry.h"
#include "ZarvoProgressMgr.h"

namespace {
// The aligner's values at or above this leave a layer where it is.
constexpr float kNoLikeness = 0.9f;

bool SameRect(const _QVRectF& a, const _QVRectF& b) {
  return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.y - b.y) <= 0.001f && std::fabs(a.width - b.width) <= 0.001f &&
         std::fabs(a.height - b.height) <= 0.001f;
}

// The worker's part: each listed layer of the copy rendered at 100 %, then aligned.
int AlignRenders(QVCoreStackDocCtrlr* copy, const std::vector<int>& indexes, const std::vector<QVOrientation>& now,
                 std::vector<QVOrientation>& out) {
  // Holds the rendered QVCoreImages through the aligner call, because images lists only bare
  // pointers taken from them.
  std::vector<QVRef<QVCoreImage>> renders;
  std::vector<QVImageRef> images;
  for (int index : indexes) {
    PCStackCtrlr* stack = copy->localImageStackCtrlr(index);
    if (!stack) return 1026;
    QVCoreStackCreateImageParams params(QStringLiteral("AlignLayers"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    if (int err = stack->createImage(params, image)) return err;
    renders.emplace_back(image);
    if (!image->image()) return 1026;
    images.push_back(image->image());
  }
  QVCoreImageUtils::AlignParams params;
  int32_t reference = -1;
  std::vector<QVCoreImageUtils::Matrix4> matrices;
  std::vector<float> values;
  if (int err = QVCoreImageUtils::alignImages(params, images, reference, matrices, values)) return err;
  // Both lists are read by layer position below, so a count other than the number of layers has to
  // stop here.
  if (matrices.size() != indexes.size() || values.size() != indexes.size()) return 1001;
  out.clear();
  for (size_t i = 0; i < indexes.size(); ++i) {
    const _QVRectF size = copy->localImageStackCtrlr(indexes[i])->origImageRectAt100();
    // A value of 0.5 takes the aligner's matrix; 0.9 exactly already keeps the layer's present
    // transform.
    out.push_back(values[i] < kNoLikeness
                      ? PCAlignLayers::transformOfMatrix(matrices[i].data(), size.width, size.height, now[i])
                      : now[i]);
  }
  return 0;
}
}  // namespace

// Only translation, scale and angle are replaced; every other field comes from keep. The
// translation is how far the middle moves: at width 100, a pure shift of 10 gives 50 + 10 - 50 =
// 10, while a doubling about the corner gives 100 - 50 = 50.
QVOrientation PCAlignLayers::transformOfMatrix(const double* m, float width, float height, const QVOrientation& keep) {
  // R = C A C^-1, C the move by minus half the size: R's translation is A's of the middle less the middle.
  const double cx = width * 0.5, cy = height * 0.5;
  const double a00 = m[0], a01 = m[1], a03 = m[3], a10 = m[4], a11 = m[5], a13 = m[7];
  QVOrientation t = keep;
  t.translationX = float(a00 * cx + a01 * cy + a03 - cx);
  t.translationY = float(a10 * cx + a11 * cy + a13 - cy);
  t.scaleX = float(std::hypot(a00, a10, m[8]));
  t.scaleY = float(std::hypot(a01, a11, m[9]));
  // The turn of the first column, with its sign.
  t.angle = float(std::atan2(a10, a00) * 180.0 / M_PI);
  return t;
}

// Checks the layers and notes their indexes and transforms on the calling thread, then lets a pool
// thread render and align a copy while the modal progress runs here. outTransforms is emptied
// first and filled only on success, in the order of layers.
int PCAlignLayers::align(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, QWidget* parent,
                         std::vector<QVOrientation>& outTransforms) {
  outTransforms.clear();
  if (!doc || layers.size() < 2) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  std::vector<int> indexes;
  std::vector<QVOrientation> now;
  _QVRectF first{};
  for (QVCoreStackLayer* layer : layers) {
    const int index = layer ? doc->indexOfLayer(layer) : -1;
    PCStackCtrlr* stack = index >= 0 ? doc->localImageStackCtrlr(index) : nullptr;
    if (!stack) {
      PC_LOG_FAILURE(1026);
      return 1026;
    }
    const _QVRectF rect = stack->origImageRectAt100();
    // The first listed layer sets the measure, so one of 6000 x 3999 after one of 6000 x 4000 ends
    // the call with 1005.
    if (indexes.empty()) first = rect;
    if (!SameRect(rect, first)) {
      PC_LOG_FAILURE(1005);
      return 1005;
    }
    indexes.push_back(index);
    now.push_back(layer->transform());
  }
  // The renders come from a copy: the live document is not touched off the main thread.
  QVCoreStackDocCtrlr* copy = nullptr;
  if (int err = doc->createCopy(true, &copy)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<QVCoreStackDocCtrlr> held(copy);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(QCoreApplication::translate("PCAlignLayers", "Aligning"));
  const int handle = progress->beginProgress(parent, 0);
  // The worker never looks for a cancel, so the window offers none.
  progress->setCancelVisible(false);
  // Shared rather than local: the worker's closure may still be winding down after done is set and
  // this method has returned.
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto result = std::make_shared<std::atomic<int>>(0);
  auto transforms = std::make_shared<std::vector<QVOrientation>>();
  QThreadPool::globalInstance()->start([copy = held, indexes, now, handle, done, result, transforms] {
    {
      // The inner block ends the window before done is set, so this method cannot return while the
      // worker still has its own endProgress to make.
      PCModalRun::EndProgressGuard guard(handle);
      result->store(AlignRenders(copy.get(), indexes, now, *transforms));
    }
    done->store(true);
  });
  progress->runProgress(handle);
  progress->endProgress(handle);
  // runProgress may return as soon as the guard ends the window, slightly before done is set. The
  // result and transforms are read only after this wait.
  PCModalRun::joinUntil([done] { return done->load(); }, QStringLiteral("align layers"));
  if (const int err = result->load()) {
    PC_LOG_FAILURE(err);
    return err;
  }
  outTransforms = *transforms;
  return 0;
}
