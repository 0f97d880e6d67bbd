// The edit module's grid tool ('TWgr', made by the tool manager): its overlay's lines over the
// preview at a spacing the settings keep ("TransformBundleGridSpacing"), drawn while it is both
// enabled and shown. It takes no input.
#pragma once

#include <QPointer>

#include "CBaseCore.h"
#include "HMAttachedToolCtrlr.h"
#include "QVCoreTypes.h"

class HMGridToolOverlay;
class QVCoreViewController;

class HMGridToolCtrlr : public HMAttachedToolCtrlr {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;

  HMGridToolCtrlr();
  ~HMGridToolCtrlr() override;

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller) override;
  QVCoreViewController* attachedController() const override;
  QVCoreViewController* viewController() const override;

  // The lines show while the tool is both enabled and shown; no mode, no cursor of its own.
  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override {}

  // The overlay's rectangle, in photo pixels at 100 %; nothing is redrawn by setting it.
  _QVRectF gridRect() const;
  void setGridRect(const _QVRectF& rect);
  // The spacing as a fraction of the photo's longer side (0: no grid), kept in the settings.
  float gridSpacing() const;
  void setGridSpacing(float spacing);
  // Whether the lines show now (enabled, shown and a spacing).
  bool drawsLines() const;
  HMGridToolOverlay* overlay() const { return fLayer.get(); }

 private:
  QVRef<HMGridToolOverlay> fLayer;
  QPointer<QVCoreViewController> fController;
};
