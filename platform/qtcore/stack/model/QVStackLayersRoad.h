// A document's road for a viewer's requests of several layers, or of one layer laid on a changed
// canvas: the newest composite answered at once, and at most one composite of the layers' newest
// renders made on a thread of its own, the ready call once it is there.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "model/QVStackLayerRenders.h"

class QVStackLayersRoad {
 public:
  QVStackLayersRoad();
  ~QVStackLayersRoad();  // waits for the composite under way
  QVStackLayersRoad(const QVStackLayersRoad&) = delete;
  QVStackLayersRoad& operator=(const QVStackLayersRoad&) = delete;

  // On the document's thread, with the layers' renders as their roads answered them: 0 and the
  // newest composite (one reference for the caller), whatever renders it was made of; -128 while
  // none is there. Starts the composite of these renders (their images retained) when the newest
  // is not theirs and none runs; ready is called on the road's thread when it is done.
  int serve(const std::vector<QVStackLayerRender>& renders, float scale, int32_t threads, std::function<void()> ready,
            QVCoreImage*& outImage);
  // The same for one layer's render laid on the canvas (at 100 %, relative to the photo).
  int serveCanvas(const QVStackLayerRender& render, const _QVRectF& canvas, std::function<void()> ready,
                  QVCoreImage*& outImage);
  // Waits until no composite runs.
  void wait();

  struct State;
  struct Key;

 private:
  int serveMade(Key key, std::function<int(QVCoreImage*&)> make, std::function<void()> ready, QVCoreImage*& outImage);

  std::shared_ptr<State> fState;
  std::thread fWorker;
};
