// A listener of the edit-stack model: what the document controller tells the edit module, its
// tools and panes, on the main thread, in this order of slots within one operation.
#pragma once

class QVCoreStackBundle;
class QVCoreStackChangeMsg;
class QVCoreStackLayer;

class QVCoreStackListener {
 public:
  virtual ~QVCoreStackListener() = default;
  // A change inside the stack of a layer (settings of a bundle, a bundle added or removed).
  virtual void stackModelDidChange(QVCoreStackChangeMsg* /*message*/) {}
  // The stack is to render again (false: a live preview of a change still under way).
  virtual void stackDidChange(bool /*final*/) {}
  virtual void aboutToChangeTargetBundle(QVCoreStackBundle* /*bundle*/) {}
  virtual void didChangeTargetBundle(QVCoreStackBundle* /*bundle*/) {}
  virtual void stackDidChangeRetouch() {}
  // A change of the document: layers added, removed or moved, another target layer, the canvas.
  virtual void docModelDidChange(QVCoreStackChangeMsg* /*message*/) {}
  virtual void didChangeTargetLayer(QVCoreStackLayer* /*layer*/) {}
  virtual void docDidChange(bool /*final*/) {}
  virtual void didAddUserSnapshot(QVCoreStackLayer* /*layer*/, int /*snapshot*/) {}
  virtual void didDeleteUserSnapshot(QVCoreStackLayer* /*layer*/, int /*snapshot*/) {}
  virtual void didChangeUserSnapshot(QVCoreStackLayer* /*layer*/, int /*snapshot*/) {}
  virtual void didChangeVisualizeDust(bool /*visualize*/) {}
};
