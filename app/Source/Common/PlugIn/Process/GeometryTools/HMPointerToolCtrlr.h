// The base of the geometry tools whose mouse the tool controller hands them (level, move,
// centring): an input-free layer of the tool's name carries its shown and enabled states.
#pragma once

#include "KTZToolCtrlrBase.h"

class HMPointerToolCtrlr : public KTZToolCtrlrBase {
  Q_OBJECT

 public:
  ~HMPointerToolCtrlr() override;

  // The base's, then the layer (named as given), hidden and disabled.
  int Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) override;
  // The layer's states; false, and nothing set, without a layer.
  bool IsEnabled() const override;
  bool IsVisible() const override;
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }

 protected:
  explicit HMPointerToolCtrlr(const char* layerName);

 private:
  const char* fLayerName;
};
