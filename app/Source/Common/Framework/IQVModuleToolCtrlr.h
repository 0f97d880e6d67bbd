// The module's tool controller as the controller, views, panes and option bars see it: the
// current tool, the tool objects, one-shot tool sessions, brush settings per tool and the zoom.
#pragma once

#include <QObject>
#include <QString>

#include "CBaseCore.h"
#include "HMEmitterTypes.h"
#include "KTZPreviewerToolName.h"

class HMAIQuickMaskToolCtrlr;
class HMCropToolCtrlr2;
class HMFaceToolCtrlr2;
class HMGridToolCtrlr;
class HMKeystoneToolCtrlr2;
class HMLiquifyToolCtrlr2;
class PCMagicDropperToolCtrlr;
class HMMaskBrushToolCtrlr2;
class HMQuickMaskToolCtrlr2;
class HMRefineBrushToolCtrlr2;
class HMSuperSelectToolCtrlr;
class HMTextToolCtrlr2;

class IQVModuleToolCtrlr : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  // Tool numbers: 9 pan and zoom, 11 the eyedropper, 12 the composite eyedropper (the rendered
  // photo's colour for a pane's colour), 13 the magic dropper (a colour band), 16 the blemish
  // brush, 18 crop, 25 clone stamp, 26 healing brush, 36 text (the tool controller's numbering).
  using toolEnumerations = int;
  static constexpr toolEnumerations kToolPanZoom = 9;
  static constexpr toolEnumerations kToolEyedropper = 11;
  static constexpr toolEnumerations kToolCompositeEyedropper = 12;
  static constexpr toolEnumerations kToolMagicDropper = 13;
  static constexpr toolEnumerations kToolBlemishBrush = 16;
  static constexpr toolEnumerations kToolEraseBrush = 17;
  static constexpr toolEnumerations kToolCrop = 18;
  static constexpr toolEnumerations kToolCloneStamp = 25;
  static constexpr toolEnumerations kToolHealingBrush = 26;
  static constexpr toolEnumerations kToolText = 36;

  explicit IQVModuleToolCtrlr(QObject* parent = nullptr) : QObject(parent) {}
  ~IQVModuleToolCtrlr() override;

  virtual toolEnumerations currentTool() const = 0;
  // The retouch bar's Visualize Dust switch; off, and nothing to switch, without retouch brushes.
  virtual bool visualizeDust() const { return false; }
  virtual void setVisualizeDust(bool on) { (void)on; }
  // The healing brush's mode for its next strokes (0 heal, 1 stamp, 2 copy, 3 move); always a
  // heal without one.
  virtual int healMode() const { return 0; }
  virtual void setHealMode(int mode) { (void)mode; }
  // The healing brush's selected heal taken out as one step; whether there is one to take.
  virtual void deleteHeal() {}
  virtual bool canDeleteHeal() const { return false; }
  // The selected heal's source mirrored (horizontal: left to right, else top to bottom), or
  // picked afresh, as one step each.
  virtual void flipHeal(bool horizontal) { (void)horizontal; }
  virtual void restartHeal() {}
  // The bar's opacity or feather (percent) given to the healing brush's selected heal: shown while
  // the slider moves (final false), one step as it settles (final true); nothing with none
  // selected (the bar's value then goes to the next strokes alone).
  virtual void changeHealBrush(bool opacity, int value, bool final) {
    (void)opacity;
    (void)value;
    (void)final;
  }
  // Makes the tool current; the code handed to the preview's tool manager ('PTun': none).
  virtual KTZPreviewerToolName setCurrentTool(toolEnumerations tool, bool flag) = 0;
  virtual HMMaskBrushToolCtrlr2* maskBrushController() const = 0;
  virtual HMRefineBrushToolCtrlr2* refineBrushController() const = 0;
  virtual HMCropToolCtrlr2* cropToolController() const = 0;
  virtual PCMagicDropperToolCtrlr* magicDropperToolController() const = 0;
  // A tool chosen for one use; the tool current before it comes back when the session ends. A
  // requester given (the pane that asked) ends the session when it goes away.
  virtual void beginOneShotToolSession(toolEnumerations tool, QObject* requester = nullptr) = 0;
  virtual void endOneShotToolSession() = 0;
  virtual HMGridToolCtrlr* gridToolController() const = 0;
  virtual HMKeystoneToolCtrlr2* keystoneToolController() const = 0;
  virtual HMFaceToolCtrlr2* faceToolController() const = 0;
  virtual HMTextToolCtrlr2* textToolController() = 0;
  virtual HMQuickMaskToolCtrlr2* quickMaskController() const = 0;
  virtual HMLiquifyToolCtrlr2* liquifyToolController() const = 0;
  virtual HMAIQuickMaskToolCtrlr* aiQuickMaskController() const = 0;
  virtual HMSuperSelectToolCtrlr* superSelectController() const = 0;
  virtual QVBrushMode brushMode(toolEnumerations tool) = 0;
  virtual void setToolBrushMode(toolEnumerations tool, QVBrushMode mode) = 0;
  virtual int toolBrushSize(toolEnumerations tool) = 0;
  virtual void setToolBrushSize(toolEnumerations tool, int value) = 0;
  virtual int toolBrushFeatherSize(toolEnumerations tool) = 0;
  virtual void setToolBrushFeatherSize(toolEnumerations tool, int value) = 0;
  virtual int toolBrushOpacity(toolEnumerations tool) = 0;
  virtual void setToolBrushOpacity(toolEnumerations tool, int value) = 0;
  virtual int toolBrushFlow(toolEnumerations tool) = 0;
  virtual void setToolBrushFlow(toolEnumerations tool, int value) = 0;
  virtual int toolBrushAngle(toolEnumerations tool) = 0;
  virtual void setToolBrushAngle(toolEnumerations tool, int value) = 0;
  virtual bool toolBrushIsUser(toolEnumerations tool) = 0;
  virtual void setToolBrushIsUser(toolEnumerations tool, bool value) = 0;
  virtual QString toolBrushCategory(toolEnumerations tool) = 0;
  virtual void setToolBrushCategory(toolEnumerations tool, const QString& value) = 0;
  virtual QString toolBrushName(toolEnumerations tool) = 0;
  virtual void setToolBrushName(toolEnumerations tool, const QString& value) = 0;
  virtual bool toolBrushSpacingEnabled(toolEnumerations tool) = 0;
  virtual void setToolBrushSpacingEnabled(toolEnumerations tool, bool value) = 0;
  virtual int toolBrushSpacing(toolEnumerations tool) = 0;
  virtual void setToolBrushSpacing(toolEnumerations tool, int value) = 0;
  virtual int toolBrushThreshold(toolEnumerations tool) = 0;
  virtual void setToolBrushThreshold(toolEnumerations tool, int value) = 0;
  virtual int toolBrushBrightness(toolEnumerations tool) = 0;
  virtual void setToolBrushBrightness(toolEnumerations tool, int value) = 0;
  virtual void setToolWacomPressureBrushSize(toolEnumerations tool, bool on) = 0;
  virtual bool toolWacomPressureBrushSize(toolEnumerations tool) = 0;
  virtual void setToolWacomPressureBrushOpacity(toolEnumerations tool, bool on) = 0;
  virtual bool toolWacomPressureBrushOpacity(toolEnumerations tool) = 0;
  virtual void updateZoomOptionsBar() = 0;
  virtual bool isAdjustmentToolSelected() const = 0;
  virtual bool isPortraitToolSelected() const = 0;
  virtual bool isMaskingToolSelected() const = 0;
  virtual bool isSuperSelectToolSelected() const = 0;
  virtual bool smartBrushEnabled() = 0;
  virtual void setSmartBrushEnabled(bool on) = 0;
  virtual void setEraseModeEnabled(bool on) = 0;
  virtual int smartBrushTransition() = 0;
  virtual void setSmartBrushTransition(int value) = 0;
  virtual int smartBrushThreshold() = 0;
  virtual void setSmartBrushThreshold(int value) = 0;
  virtual void orientationDidChange() = 0;
  virtual bool toolSupportsNudge(toolEnumerations tool) const = 0;
  virtual void selectRefineTool() = 0;
  virtual void selectPanZoomTool() = 0;
  virtual void selectCropTool() = 0;
  virtual void selectTextTool() = 0;
  virtual void selectRetouchTool() = 0;
  virtual void zoomIn() = 0;
  virtual void zoomOut() = 0;
  virtual float currentZoom() = 0;
  virtual QVPreviewZoomStop zoomStopFromMag(float magnification) = 0;
  virtual void setZoomByMag(bool resizing, float magnification) = 0;
  virtual void zoomTo(float magnification) = 0;
  virtual void resetAll() = 0;
};
