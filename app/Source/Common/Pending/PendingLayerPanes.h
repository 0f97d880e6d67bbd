// Stand-ins of the layers panel's controller and layer pane until the layers panel lands: only
// the calls the layer options row makes; no layer panes, none selected. A test's double derives
// from them.
#pragma once

class IQVModuleCtrlr;
class QVCoreStackLayer;

class QVCoreStackPaneLayer {
 public:
  virtual ~QVCoreStackPaneLayer() = default;
  virtual QVCoreStackLayer* layer() const { return nullptr; }
  // The layer pane's own opacity control: a moving value, the committed value (one undo step),
  // the default previewed while the caption is held.
  virtual void setBlendingOpacityChanging(int value) { (void)value; }
  virtual void setBlendingOpacityChanged(int value) { (void)value; }
  virtual void onLayersOpacityLabelHoldPressed() {}
  virtual void onLayersOpacityLabelHoldReleased() {}
};

class QVCoreStackPaneLayerCtrlr {
 public:
  virtual ~QVCoreStackPaneLayerCtrlr() = default;
  virtual QVCoreStackPaneLayer* getSelectedPane() const { return nullptr; }
  virtual int panesCount() const { return 0; }
  virtual IQVModuleCtrlr* controller() const { return nullptr; }
  // Whether the module allows layer operations (the edit controller's answer once it has one).
  virtual bool supportLayerOperations() const { return true; }
};
