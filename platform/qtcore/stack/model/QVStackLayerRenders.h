// The renders of a document's layers and what the compositor makes of them: a core document of
// the renders as layers in their modes and opacities, and their composite.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVDocumentTypes.h"
#include "QVProgress.h"

class QVCoreImage;

// One layer's render and how it is laid over the ones below.
struct QVStackLayerRender {
  QVRef<QVCoreImage> image;
  QString name;
  uint32_t mode = 0x6e6f726d;  // a four-character code; 'norm'
  float opacity = 1.0f;        // 0..1
  bool visible = true;
  _QVPointF origin{0.0f, 0.0f};  // on the canvas at 100 %
  QImage mask;                   // the layer mask at 100 % (8-bit grey), null for none
  // The transparency of the layer's own pixels at 100 % (8-bit grey, 255 opaque), which its render
  // does not carry; null for opaque pixels. The compositor takes it times the mask, under the same
  // fitting; a mask view shows the mask alone.
  QImage transparency;
  // The layer's whole output at 100 %, which the mask covers: a render of a part of it (a region
  // of a zoomed view, by the image's extent and scale) takes the mask under that part. Empty: the
  // render is of the whole output.
  _QVSizeF size100{0.0f, 0.0f};
  uint32_t maskView = 0x636d534e;                // how the composite shows the mask: 'cmSN', 'cmSG', 'cmSO'
  QVOrientation transform{0, 0, 1, 1, 0, 0, 0};  // the layer's (QVCoreStackLayer::transform)
  // A transformed layer rendered in part (a region): the layer's whole output at the render's
  // scale, about whose middle the transform turns, and the part of the transformed output wanted
  // (in output pixels at that scale), which the layer then covers; the render holds the pixels
  // that part reaches back to (its extent). Empty: the render is of the whole output.
  _QVSizeF warpWhole{0.0f, 0.0f};
  _QVRect warpTarget{0, 0, 0, 0};
};

// A core document over the first render's size, the renders (bottom first; 8 or 16 bits of one
// depth) as its layers at their origins times scale, with their names, modes, opacities and
// visibility and masks (each fitted over its render's pixels, times its pixels' transparency), a layer with a transform turned,
// scaled and moved inside its own rectangle (transparent where it no longer reaches), in the
// first render's profile (one reference for the caller). 0; 1026 without a
// render; 1025 for renders of another depth; 1003 when a document or layer cannot be made.
int QVStackLayersDoc(const std::vector<QVStackLayerRender>& renders, float scale, QVDocRef& outDoc);
// The composite of the renders (an RGBA image of the first render's size, place, scale and
// profile, of the oldest render's generation, one reference for the caller; a render with a mask
// and a mask view other than 'cmSN' has its mask shown over it as that view, 0 where the layer
// does not reach), on the threads (0: the processors). Codes as QVStackLayersDoc, the compositor's.
int QVStackCompositeLayers(const std::vector<QVStackLayerRender>& renders, float scale, int32_t threads,
                           QVProgressRef progress, QVCoreImage*& outImage);
