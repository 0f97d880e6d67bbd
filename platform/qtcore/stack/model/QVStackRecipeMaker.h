// Fills a develop render's recipe from a stack's settings and a render request, on the thread
// that owns the stack (microseconds: values copied, curves sampled, nothing rendered).
#pragma once

#include "render/QVStackRecipe.h"

class QVCoreStackBundle;
class QVCoreStackCtrlr;
class QVCoreStackCreateImageParams;

class QVStackRecipeMaker {
 public:
  // The samples a tone curve is handed to the renderer with (input levels 0, 1/256 ... 1).
  static constexpr int kCurveSamples = 257;

  // 0; 1026 when the stack has no pixels; 1062 when the display profile named is unknown; 1005
  // for a request the renderer cannot serve.
  static int fill(const QVCoreStackCtrlr& stack, const QVCoreStackCreateImageParams& params, QVStackRecipe& recipe);
  // A retouch stroke bundle (heal, blemish, clone, erase) as the renderer lays it; false for a
  // bundle of another kind or without a path.
  static bool retouchStroke(const QVCoreStackBundle& bundle, stackretouch::Stroke& out);
  // A liquify stroke bundle (push, twirl, restore) as the field takes it; false for another kind.
  static bool liquifyStroke(const QVCoreStackBundle& bundle, stackliquify::Stroke& out);
  // The document's canvas about the stack's layer at 100 %: its corner in the layer's pixels
  // (the bottom layer's photo has the canvas's own corner, a layer above lies on the canvas at
  // its origin) and its size; false outside a document.
  static bool canvasOfLayer(const QVCoreStackCtrlr& stack, _QVRectF& out);
};
