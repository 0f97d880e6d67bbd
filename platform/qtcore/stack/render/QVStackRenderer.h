// The develop renderer: a recipe rendered to a counted image or to a core document for saving,
// synchronously with progress and cancel, or as a view's newest request on the thread pool
// (older requests' results dropped). Keeps the geometry of its view cached.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "CBaseCore.h"
#include "QVDocumentTypes.h"
#include "QVProgress.h"
#include "QVStackRecipe.h"

class QVCoreImage;

// How a render runs; none of it changes the result's bytes.
struct QVStackRenderOptions {
  int32_t threads = 0;               // bands run at once: 0 the machine's processors
  int32_t bandHeight = 0;            // rows per band: 0 the renderer's choice
  QVProgressRef progress = nullptr;  // cancel: 1007, nothing handed out
  // A view's request whose recipe differs from this generation's on (0: not known) only in its
  // masks' painted pixels: the view's last render, when it is of that generation or later, is
  // drawn again only where those pixels change what it shows.
  uint64_t masksOnlySince = 0;
};

// What a render did: which decode served it and how long each stage took. A banded stage's
// time is its bands' wall time summed over the threads, so on a busy machine it also counts a
// band's waits for a processor (a view's kept geometry, made before the bands: the time it took);
// geometryCpuMs is the processor time the geometry's bands took, summed over the threads.
struct QVStackRenderReport {
  bool halfDecode = false;
  double decodeMs = 0, mipsMs = 0, geometryMs = 0, developMs = 0, outputMs = 0, totalMs = 0;
  double geometryCpuMs = 0;
  bool geometryCached = false;
  // A view's render drawn over its last one: the part drawn again, in output pixels (empty: none).
  bool drawnOver = false;
  _QVRect redrawn{0, 0, 0, 0};
};

class QVStackRenderer : public CBaseCore {
 public:
  QVStackRenderer();

  // Renders the recipe: the image of its output profile and depth (one reference for the
  // caller). 0; 1007 when cancelled; 1005 for a recipe that fails validation or has no source;
  // 1002 when the output passes the pixel limit; the decode's code.
  int render(const QVStackRecipe& recipe, const QVStackRenderOptions& options, QVCoreImage*& out,
             QVStackRenderReport* report = nullptr);
  // The same render as a one-layer core document (one reference for the caller) carrying the
  // output profile, for the document framework's writers.
  int renderDoc(const QVStackRecipe& recipe, const QVStackRenderOptions& options, QVDocRef& outDoc,
                QVStackRenderReport* report = nullptr);

  // A view's request: rendered on the thread pool, the newest request winning. The delivery is
  // called on a pool thread with 0 and the image (borrowed for the call) of the request, or with
  // its failure code; a request overtaken by a newer one before it finishes is dropped without
  // a call. Generations must rise from request to request.
  using Delivery = std::function<void(int result, QVCoreImage* image, uint64_t generation, const QVStackRenderReport&)>;
  void request(const QVStackRecipe& recipe, const QVStackRenderOptions& options, Delivery delivery);
  // Cancels the running request and drops the pending one; waits until no request runs.
  void cancelRequests();
  // The generation of the newest request handed to request (0 before any).
  uint64_t newestGeneration() const;

 protected:
  ~QVStackRenderer() override;

 private:
  struct State;
  std::unique_ptr<State> fState;
};
