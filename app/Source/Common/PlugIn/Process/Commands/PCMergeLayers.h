// Renders layers of an edit document into one new pixel layer: the listed layers alone, of a copy
// of the document, on the pixel creator's thread under a progress window; the live document is
// not touched while the pixels are made.
#pragma once

#include <QString>

#include "QVCoreStackLayer.h"
#include "QVCoreTypes.h"

struct __QVColorProfile;
struct __QVImage;
class QVCoreStackDocCtrlr;
class QWidget;

class PCMergeLayers {
 public:
  // The merged layer (one reference for the caller in outLayer): named name, normal, full
  // opacity, shown, its corner the bottom listed layer's rounded down to whole pixels; the
  // progress window over parent (none: a window of its own). 0; 1026 without a document or
  // layers of it; the render's code.
  static int merge(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, const QString& name, QWidget* parent,
                   QVCoreStackLayer*& outLayer);
  // The listed layers alone, rendered whole on a copy of the document under a progress window
  // titled title: the pixels (one reference for the caller, their origin 0,0) and the corner of
  // the bottom listed layer rounded down to whole pixels. 0; 1026 without a document or layers
  // of it; the render's code.
  static int render(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, QWidget* parent,
                    const QString& title, struct __QVImage*& outPixels, _QVPointF& outCorner);
  // A pixel layer in profile (null: ProPhoto 2.2, the renders' own) made into a stack layer named
  // name, normal, full opacity, shown, at corner (one reference for the caller). 0; 1062 without
  // the profile; the builder's code.
  static int layerFromPixels(struct __QVImage* pixels, struct __QVColorProfile* profile, const QString& name,
                             _QVPointF corner, QVCoreStackLayer*& outLayer);
};
