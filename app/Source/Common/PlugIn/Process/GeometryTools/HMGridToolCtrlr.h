// The edit module's grid tool: its overlay's lines over the preview at a spacing the settings keep
// ("TransformBundleGridSpacing"), drawn while the tool is both enabled and shown.
#pragma once

#include <QPointer>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class HMGridToolOverlay;
class QVCoreViewController;

class HMGridToolCtrlr {
 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;

  HMGridToolCtrlr();
  ~HMGridToolCtrlr();
  HMGridToolCtrlr(const HMGridToolCtrlr&) = delete;
  HMGridToolCtrlr& operator=(const HMGridToolCtrlr&) = delete;

  // Puts its layer on a preview (off the one before); null takes it off.
  void attach(QVCoreViewController* controller);
  QVCoreViewController* viewController() const;

  bool IsEnabled() const { return fEnabled; }
  bool IsVisible() const { return fVisible; }
  void SetEnabled(bool enabled);
  void SetVisible(bool visible);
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
  bool fEnabled = false;
  bool fVisible = false;
};
