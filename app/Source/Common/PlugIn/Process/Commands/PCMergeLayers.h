// Renders layers of an edit document into one new pixel layer: the listed layers alone, of a copy
// of the document, on the pixel creator's thread under a progress window; the live document is
// not touched while the pixels are made.
#pragma once

#include <QString>

#include "QVCoreStackLayer.h"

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
};
