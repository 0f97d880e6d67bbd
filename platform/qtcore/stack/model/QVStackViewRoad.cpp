// The viewer's road of a stack: the newest image kept, one render at a time, the ready call.
#include "model/QVStackViewRoad.h"

#include <mutex>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackCtrlr.h"
#include "QVLog.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackRenderer.h"

namespace {
// What makes two of a viewer's requests render the same image.
struct RequestKey {
  const void* source = nullptr;
  uint64_t generation = 0;
  float scale = 0;
  _QVSize box{0, 0};
  _QVRect region{0, 0, 0, 0};
  QString display;
  bool toDisplay = false, linear = false;
  int32_t depth = 0;
  QVColorProfileRef profile = nullptr;

  bool sameGeometry(const RequestKey& o) const {
    return scale == o.scale && box.width == o.box.width && box.height == o.box.height;
  }
  bool operator==(const RequestKey& o) const {
    return source == o.source && generation == o.generation && sameGeometry(o) && region.x == o.region.x &&
           region.y == o.region.y && region.width == o.region.width && region.height == o.region.height &&
           display == o.display && toDisplay == o.toDisplay && linear == o.linear && depth == o.depth &&
           profile == o.profile;
  }
};

RequestKey KeyOf(const QVCoreStackCtrlr& stack, const QVCoreStackCreateImageParams& params) {
  RequestKey key;
  const QVStackCtrlrPixels* pixels = stack.pixels();
  key.source = pixels ? pixels->source.get() : nullptr;
  key.generation = stack.generation();
  key.scale = params.outputScaleFactor();
  key.box = params.fitBox;
  key.region = params.region;
  key.toDisplay = params.applyDisplayProfile;
  key.display = params.applyDisplayProfile ? params.displayProfileName : QString();
  key.linear = params.linearOutput;
  key.depth = params.outputDepth;
  key.profile = params.outputProfile();
  return key;
}
}  // namespace

struct QVStackViewRoad::State {
  std::mutex lock;
  QVRef<QVCoreImage> newest;  // the newest finished image
  RequestKey newestKey;
  bool running = false;  // a render of the road's is on the pool
  RequestKey runningKey;
  int failed = 0;  // the code of the last render, when it failed
  RequestKey failedKey;
};

QVStackViewRoad::QVStackViewRoad() : fState(std::make_shared<State>()) {}

QVStackViewRoad::~QVStackViewRoad() {
  if (!fRenderer) return;
  fRenderer->cancelRequests();
  fRenderer->Release();
}

int QVStackViewRoad::serve(const QVCoreStackCtrlr& stack, const QString& name,
                           const QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  const RequestKey key = KeyOf(stack, params);
  QVRef<QVCoreImage> newest;
  bool start = false;
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    newest = fState->newest;
    const bool finished = newest && fState->newestKey == key;
    const bool failed = !finished && fState->failed != 0 && fState->failedKey == key;
    if (failed && !fState->running) return fState->failed;
    // A render of this request already runs, or one of the same scale runs and its image comes
    // first (a slider's steps); a render of another scale is replaced at once.
    const bool waiting = fState->running && (fState->runningKey == key || fState->runningKey.sameGeometry(key));
    start = !finished && !waiting;
    if (start) {
      fState->running = true;
      fState->runningKey = key;
    }
  }
  if (start) {
    QVStackRecipe recipe;
    int err = QVStackRecipeMaker::fill(stack, params, recipe);
    if (!err) {
      if (!fRenderer) fRenderer = new QVStackRenderer();
      QVStackRenderOptions options;
      options.threads = params.threads;
      options.bandHeight = params.bandHeight;
      // After a run of masks-only changes the renderer may draw its last render again where they reach.
      options.masksOnlySince = stack.masksOnlySince();
      ++fRenders;
      std::weak_ptr<State> weak = fState;
      const std::function<void()> ready = params.ready;
      const QString imageName = name.isEmpty() ? params.imageType() : name;
      fRenderer->request(recipe, options,
                         [weak, ready, key, imageName](int result, QVCoreImage* image, uint64_t generation,
                                                       const QVStackRenderReport&) {
                           std::shared_ptr<State> state = weak.lock();
                           if (!state) return;
                           {
                             std::lock_guard<std::mutex> guard(state->lock);
                             if (!(state->runningKey == key)) return;  // replaced while it ran
                             state->running = false;
                             if (result == 0 && image) {
                               image->setName(imageName);
                               image->setGeneration(generation);
                               state->newest = QVRef<QVCoreImage>::Retain(image);
                               state->newestKey = key;
                               state->failed = 0;
                             } else {
                               state->failed = result ? result : kQVResultFailed;
                               state->failedKey = key;
                             }
                           }
                           if (ready) ready();
                         });
    } else {
      std::lock_guard<std::mutex> guard(fState->lock);
      fState->running = false;
      fState->failed = err;
      fState->failedKey = key;
    }
    if (err) return err;  // logged by the recipe maker
  }
  if (!newest) return kQVResultInUse;
  outImage = newest.Detach();
  return 0;
}
