// A layer of a resize document: an edit-stack layer whose stack controller is the layer's resize
// stack controller (GDStackCtrlr); its copies are resize layers too.
#pragma once

#include "QVCoreStackLayer.h"

class GDStackCtrlr;

class GDStackLayer : public QVCoreStackLayer {
 public:
  // A new layer over the controller (retained), or over a new one of its own; one reference.
  static GDStackLayer* create(GDStackCtrlr* ctrlr = nullptr);

  // The layer's resize controller (borrowed).
  GDStackCtrlr* resizeCtrlr() const;
  int createCopy(QVCoreStackLayer*& outCopy) const override;
  int createDuplicate(QVCoreStackLayer*& outDuplicate) const override;

 protected:
  explicit GDStackLayer(GDStackCtrlr* ctrlr);
  ~GDStackLayer() override;
};
