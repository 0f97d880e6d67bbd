// Resize layers and their copies.
#include "GDStackLayer.h"

#include "GDStackCtrlr.h"
#include "QVLog.h"

// Creates resize layers and copies them. A copy gets its own copy of the stack controller first,
// then the layer's properties one by one, and a duplicate is such a copy with a changed name.
GDStackLayer::GDStackLayer(GDStackCtrlr* ctrlr) : QVCoreStackLayer(ctrlr) {}

GDStackLayer::~GDStackLayer() = default;

GDStackLayer* GDStackLayer::create(GDStackCtrlr* ctrlr) {
  if (ctrlr) return new GDStackLayer(ctrlr);
  auto* fresh = new GDStackCtrlr();
  auto* layer = new GDStackLayer(fresh);
  // The layer holds its own reference, so dropping this one leaves it the controller's only owner.
  fresh->Release();
  return layer;
}

GDStackCtrlr* GDStackLayer::resizeCtrlr() const { return dynamic_cast<GDStackCtrlr*>(stackCtrlr()); }

int GDStackLayer::createCopy(QVCoreStackLayer*& outCopy) const {
  outCopy = nullptr;
  QVCoreStackCtrlr* stack = nullptr;
  // Without a resize controller the stack stays null, and create gives the copy a new one.
  if (GDStackCtrlr* mine = resizeCtrlr())
    if (int err = mine->createCopy(stack)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return err;
    }
  GDStackLayer* copy = create(dynamic_cast<GDStackCtrlr*>(stack));
  if (stack) stack->Release();
  copy->setName(name());
  copy->setVisible(visible());
  copy->setOpacity(opacity());
  copy->setBlendMode(blendMode());
  copy->setOrigin(origin());
  copy->setStandsForComposite(standsForComposite());
  copy->setMask(mask());
  copy->setTransform(transform());
  copy->setFillColor(fillColor());
  copy->userSnapshotMgr().copyFrom(userSnapshotMgr());
  outCopy = copy;
  return 0;
}

int GDStackLayer::createDuplicate(QVCoreStackLayer*& outDuplicate) const {
  if (int err = createCopy(outDuplicate)) return err;
  outDuplicate->setName(name().isEmpty() ? QStringLiteral("Layer copy") : name() + QStringLiteral(" copy"));
  return 0;
}
