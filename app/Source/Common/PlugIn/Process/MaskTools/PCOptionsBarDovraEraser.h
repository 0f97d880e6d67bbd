// The eraser's option bar: the retouch brushes' size and dust view, and the switch to the older
// inpainting for the fills it paints next (off again whenever another tool is taken).
#pragma once

#include "PCMaskBrushOptionsBar.h"

class QCheckBox;

class PCOptionsBarDovraEraser : public PCMaskBrushOptionsBar {
  Q_OBJECT

 public:
  // tools: the controller that keeps the brush (not owned; it outlives the bar).
  explicit PCOptionsBarDovraEraser(IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCOptionsBarDovraEraser() override;

  void sync() override;
  // The switch's state: the eraser's inpaint type is 0 with it, 1 without.
  bool legacyInpaint() const { return fLegacy; }
  // Another tool taken: the switch goes off.
  void orderOut() override;
  QCheckBox* legacyInpaintBox() const { return fLegacyBox; }

 private:
  QCheckBox* fLegacyBox = nullptr;
  bool fLegacy = false;
};
