// The viewer's road of a document of several layers: the newest composite kept, one composite
// at a time, the ready call.
#include "model/QVStackLayersRoad.h"

#include <mutex>

#include "QVCoreImage.h"
#include "model/QVStackCanvas.h"
#include "QVLog.h"

namespace {
// What makes two composites the same: the renders' images and how each is laid.
struct LayersKey {
  std::vector<const void*> images;
  std::vector<uint32_t> modes;
  std::vector<float> values;  // opacity, origin x, origin y per layer, then the scale
  std::vector<bool> visible;
  std::vector<qint64> masks;  // each mask's pixels (0: none)
  bool operator==(const LayersKey& o) const {
    return images == o.images && modes == o.modes && values == o.values && visible == o.visible &&
           masks == o.masks;
  }
};

LayersKey KeyOf(const std::vector<QVStackLayerRender>& renders, float scale) {
  LayersKey key;
  for (const QVStackLayerRender& r : renders) {
    key.images.push_back(r.image.get());
    key.modes.push_back(r.mode);
    key.values.insert(key.values.end(), {r.opacity, r.origin.x, r.origin.y, r.transform.translationX,
                                         r.transform.translationY, r.transform.scaleX, r.transform.scaleY,
                                         r.transform.angle});
    key.visible.push_back(r.visible);
    key.masks.push_back(r.mask.isNull() ? 0 : r.mask.cacheKey());
    key.modes.push_back(r.maskView);
  }
  key.values.push_back(scale);
  return key;
}
}  // namespace

namespace {
// A viewer's fill of a changed canvas is made at most this many pixels a side: it follows every
// new render while a slider moves.
constexpr int kViewFillSide = 640;
}  // namespace

// A composite's key as the road keeps it.
struct QVStackLayersRoad::Key {
  LayersKey of;
};

struct QVStackLayersRoad::State {
  std::mutex lock;
  QVRef<QVCoreImage> newest;
  LayersKey newestKey;
  bool running = false;
};

QVStackLayersRoad::QVStackLayersRoad() : fState(std::make_shared<State>()) {}

QVStackLayersRoad::~QVStackLayersRoad() { wait(); }

void QVStackLayersRoad::wait() {
  if (!fWorker.joinable()) return;
  // A ready call that asks again from the road's own thread cannot wait for itself.
  if (fWorker.get_id() == std::this_thread::get_id())
    fWorker.detach();
  else
    fWorker.join();
}

int QVStackLayersRoad::serve(const std::vector<QVStackLayerRender>& renders, float scale, int32_t threads,
                             std::function<void()> ready, QVCoreImage*& outImage) {
  return serveMade(
      Key{KeyOf(renders, scale)},
      [renders, scale, threads](QVCoreImage*& image) {
        return QVStackCompositeLayers(renders, scale, threads, nullptr, image);
      },
      std::move(ready), outImage);
}

int QVStackLayersRoad::serveCanvas(const QVStackLayerRender& render, const _QVRectF& canvas,
                                   std::function<void()> ready, QVCoreImage*& outImage) {
  Key key{KeyOf({render}, 1.0f)};
  key.of.values.insert(key.of.values.end(), {canvas.x, canvas.y, canvas.width, canvas.height});
  return serveMade(
      std::move(key),
      [image = render.image, canvas](QVCoreImage*& out) {
        return image.get() ? QVStackCanvasImage(*image.get(), canvas, out, kViewFillSide) : 1005;
      },
      std::move(ready), outImage);
}

int QVStackLayersRoad::serveMade(Key key, std::function<int(QVCoreImage*&)> make, std::function<void()> ready,
                                 QVCoreImage*& outImage) {
  outImage = nullptr;
  QVRef<QVCoreImage> newest;
  bool start = false;
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    newest = fState->newest;
    start = !(newest && fState->newestKey == key.of) && !fState->running;
    if (start) fState->running = true;
  }
  if (start) {
    // The last composite's thread has ended (running was clear): joined before the next.
    wait();
    std::shared_ptr<State> state = fState;
    fWorker = std::thread([state, make = std::move(make), ready = std::move(ready), key = std::move(key)]() {
      QVCoreImage* image = nullptr;
      const int err = make(image);
      {
        std::lock_guard<std::mutex> guard(state->lock);
        state->running = false;
        if (err == 0 && image) {
          state->newest = QVRef<QVCoreImage>(image);
          state->newestKey = key.of;
        } else if (image) {
          image->Release();
        }
      }
      if (ready) ready();
    });
  }
  if (!newest) return kQVResultInUse;
  outImage = newest.Detach();
  return 0;
}
