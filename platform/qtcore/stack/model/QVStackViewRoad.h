// A stack's road for a viewer's requests: the newest image finished for the viewer answered at
// once, and at most one render of the viewer's on the thread pool (a render of another scale
// replaces it), so a slider dragged faster than the renders still shows every finished one.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QVCoreImage;
class QVCoreStackCreateImageParams;
class QVCoreStackCtrlr;
class QVStackRenderer;

class QVStackViewRoad {
 public:
  QVStackViewRoad();
  ~QVStackViewRoad();  // cancels the running render and waits for it
  QVStackViewRoad(const QVStackViewRoad&) = delete;
  QVStackViewRoad& operator=(const QVStackViewRoad&) = delete;

  // On the stack's thread: 0 and the newest finished image (one reference for the caller),
  // whatever request it was made for; -128 while none has finished; the code of the last render
  // when it failed for this very request (not tried again until the request or the stack
  // changes). Starts the render of the request when no finished or running render is its own.
  int serve(const QVCoreStackCtrlr& stack, const QString& name, const QVCoreStackCreateImageParams& params,
            QVCoreImage*& outImage);
  // How many renders the road started (tests).
  int renderCount() const { return fRenders; }

  struct State;

 private:
  std::shared_ptr<State> fState;
  QVStackRenderer* fRenderer = nullptr;
  int fRenders = 0;
};
