// Lines up layers that show one scene: their renders at 100 % handed to the aligner on a worker
// under a progress window, and the aligner's matrices made into the layers' transforms.
#pragma once

#include <vector>

#include "QVCoreStackLayer.h"
#include "QVCoreTypes.h"

class QVCoreStackDocCtrlr;
class QWidget;

class PCAlignLayers {
 public:
  // The layers' new transforms, one per listed layer (a layer whose likeness value is 0.9 or more
  // keeps its own); nothing is set on the layers. The progress window over parent. 0; 1026
  // without a document, with fewer than two layers, a layer not of the document or without its
  // render; 1005 for a layer of another original size than the first; 1001 when the aligner
  // answers for another number of images; the renders' and the aligner's codes.
  static int align(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, QWidget* parent,
                   std::vector<QVOrientation>& outTransforms);
  // The transform of an aligner's matrix (rows first, the layer's pixels onto the reference's)
  // for a layer of size width x height: the matrix about the layer's middle, its translation,
  // the lengths of its first two columns as the scale and the angle of its first column.
  static QVOrientation transformOfMatrix(const double* matrix, float width, float height, const QVOrientation& keep);
};
