// The signal hub of a stack-editing module: the controller, view, sub-views, panes, tools,
// option bars and menus announce through it and hear each other without knowing each other.
#pragma once

#include <QObject>
// Whole, not declared: the signals' shortcut arguments are QObject pointers to the meta-types.
#include <QShortcut>
#include <QString>

#include "CBaseCore.h"
#include "HMEmitterTypes.h"
#include "QVColor.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackCropPresetInfo.h"
#include "QVCoreTypes.h"

// A declaration is enough, as the hub hands layer pointers on and never looks inside one.
class QVCoreStackLayer;

// Senders call an emit function, or emit a signal on the hub directly, and receivers connect to
// the signals, so both sides need a pointer to the same hub and none to each other. The hub stores
// no values: a late listener must get the current state elsewhere. QObject has to stay the first
// base, because Qt's meta-object compiler requires it.
class PCEmitter : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  // A parent, when given, deletes the hub along with its other children, as usual for a QObject.
  explicit PCEmitter(QObject* parent = nullptr);
  // Every connection of the hub goes with it.
  ~PCEmitter() override;

  // Each emit function pairs with one signal below, and its argument types must follow that
  // signal's. A new announcement needs the declaration here, the signal, and the one-line body in
  // the source file.
  void emitValidateEditMenu();
  void emitImageStructureChanged();
  void emitCenterPointChangingSignal(float x, float y);
  void emitCenterPointChangedSignal(float x, float y);
  void emitDropperColorChanged(const QVColor& color);
  void emitDropperColorChanging(const QVColor& color);
  void emitZoomStopChanged(QVPreviewZoomStop stop);
  void emitMaskModeAltered(QVPreviewContentMode mode);
  void emitShowHideMask(bool show);
  void emitStartUpdateBrowserThumbnailTimer();
  void emitEnableQuickMaskTool(bool enable);
  void emitEnableAIQuickMaskTool(bool enable);
  void emitEnableRefineBrushTool(bool enable);
  void emitEnableChiselBrushTool(bool enable);
  void emitEnableBlurBrushTool(bool enable);
  void emitEnableMaskBugTool(bool enable);
  void emitEnableLineMaskTool(bool enable);
  void emitEnableMaskBrushTool(bool enable);
  void emitToggleMaskView();
  void emitToggleBrushMode();
  void emitRedEyeThresholdChanged(int value);
  void emitRedEyeBrightnessChanged(int value);
  void emitPresetFolderChanged(QString oldFolder, QString newFolder);
  void emitFavoritesChanged();
  void emitBrushModeChanged();
  void emitBrushFeatherChanged(int value);
  void emitBrushThresholdChanged(int value);
  void emitBrushBrightnessChanged(int value);
  void emitBrushSizeLarger();
  void emitBrushSizeSmaller();
  void emitBrushFeatherSofter();
  void emitBrushFeatherHarder();
  void emitBrushOpacity10();
  void emitBrushOpacity20();
  void emitBrushOpacity30();
  void emitBrushOpacity40();
  void emitBrushOpacity50();
  void emitBrushOpacity60();
  void emitBrushOpacity70();
  void emitBrushOpacity80();
  void emitBrushOpacity90();
  void emitBrushOpacity100();
  void emitBrushOpacityHarder();
  void emitBrushOpacitySofter();
  void emitBrushAngleIncrement();
  void emitBrushAngleDecrement();
  void emitClearOneShotToolSession();
  void emitResetAllMasks();
  void emitEnablePanes(bool enable);
  void emitShowToolbarCommitWidget();
  void emitHideToolbarCommitWidget();
  void emitToolbarWidgetCommit();
  void emitToolbarWidgetCancel();
  void emitActivateDevelopSliderExposure(QShortcut* shortcut);
  void emitActivateDevelopSliderContrast(QShortcut* shortcut);
  void emitActivateDevelopSliderHighlights(QShortcut* shortcut);
  void emitActivateDevelopSliderMidtones(QShortcut* shortcut);
  void emitActivateDevelopSliderShadows(QShortcut* shortcut);
  void emitActivateDevelopSliderWhites(QShortcut* shortcut);
  void emitActivateDevelopSliderBlacks(QShortcut* shortcut);
  void emitActivateDevelopSliderTemperature(QShortcut* shortcut);
  void emitActivateDevelopSliderTint(QShortcut* shortcut);
  void emitActivateDevelopSliderSaturation(QShortcut* shortcut);
  void emitActivateDevelopSliderVibrance(QShortcut* shortcut);
  // Overloads on purpose distinct: without an argument the call says that something changed, with
  // one it carries the new value. The argument alone picks the signal.
  void emitBrushOpacityChanged();
  void emitBrushOpacityChanged(int value);
  void emitBrushSizeChanged();
  void emitBrushSizeChanged(int value);

 signals:
  // Signals are public in Qt 5 and later, so those without an emit function can still be raised
  // from outside as "emit hub->signal(...)". Their bodies are generated, and none returns a value.
  void validateEditMenu();
  void imageStructureChanged();
  void centerPointChanging(float x, float y);
  void centerPointChanged(float x, float y);
  void dropperColorChanging(const QVColor& color);
  void dropperColorChanged(const QVColor& color);
  // Separate from the plain dropper signals, so a pane listening for those doesn't react to a
  // composite pick. Neither of the two has an emit function.
  void compositeDropperColorChanging(const QVColor& color);
  void compositeDropperColorChanged(const QVColor& color);
  // The crop tool's Apply: the crop the target layer is to take and the preset it was made with,
  // one step (with fill: what it uncovers of the photo filled).
  void cropApply(const QVCoreStackCropInfo& crop, const QVCoreStackCropPresetInfo& preset, bool fill);
  // The transform tool's Apply: the layer's transform as it was and as it is now, one step.
  void layerTransformApply(QVCoreStackLayer* layer, const QVOrientation& before, const QVOrientation& after);
  // The corners run clockwise from the top left. All four have the same type, so a swapped pair
  // compiles without complaint and gives a different quadrilateral.
  void keystoneApply(const _QVPointF& topLeft, const _QVPointF& topRight, const _QVPointF& bottomRight,
                     const _QVPointF& bottomLeft);
  // The angle is a non-const reference, so a directly connected slot can change the sender's
  // variable, and later slots see the change. Qt can't queue such an argument, so the connection
  // has to be direct and within one thread.
  void levelAngleChanged(float& angle);
  // Sent while the move goes on, with movePositionChanged for the settled position; a listener
  // that records a step belongs on the latter.
  void movePositionChanging(float x, float y);
  void movePositionChanged(float x, float y);
  void faceFeaturesAdded();
  // The rectangle is a reference to the sender's object: a directly connected slot that needs it
  // after returning must copy it.
  void faceAdded(const _QVRectF& rect);
  void enablePanes(bool enable);
  void startUpdateBrowserThumbnailTimer();
  // The select signals ask for a tool and carry no state, whereas the enable signals carry a flag
  // saying whether a tool may be used.
  void selectAdjustmentTool();
  void selectAdjustmentBrushTool();
  void selectChiselBrushTool();
  void selectMaskBrushTool();
  void enableMaskBrushTool(bool enable);
  void selectAdjustableGradientTool();
  void selectPanAndZoomTool();
  void selectCropTool();
  void selectPortraitTool();
  void selectRefineTool();
  void selectTextTool();
  void selectBlemishTool();
  void selectEraseTool();
  void selectCloneStampTool();
  void selectHealingBrushTool();
  void enableMaskBugTool(bool enable);
  void enableLineMaskTool(bool enable);
  void enableQuickMaskTool(bool enable);
  void enableAIQuickMaskTool(bool enable);
  void enableChiselBrushTool(bool enable);
  void enableRefineBrushTool(bool enable);
  void enableBlurBrushTool(bool enable);
  // Has no emit function, unlike the other enable signals for tools, so a sender raises it
  // directly.
  void enableSuperSelectMaskTool(bool enable);
  void presetFolderChanged(QString oldFolder, QString newFolder);
  void favoritesChanged();
  void brushModeChanged();
  // Because of the int overload below, &PCEmitter::brushOpacityChanged is ambiguous in a connect
  // call; pick one with qOverload<>() or qOverload<int>(). The same goes for brushSizeChanged.
  void brushOpacityChanged();
  void brushSizeChanged();
  void brushSizeChanged(int value);
  void brushFeatherChanged(int value);
  void brushOpacityChanged(int value);
  void brushThresholdChanged(int value);
  void brushBrightnessChanged(int value);
  void brushSizeLarger();
  void brushSizeSmaller();
  void brushFeatherSofter();
  void brushFeatherHarder();
  // The number is part of the name, not an argument, which lets a shortcut without arguments be
  // connected straight to the step.
  void brushOpacity10();
  void brushOpacity20();
  void brushOpacity30();
  void brushOpacity40();
  void brushOpacity50();
  void brushOpacity60();
  void brushOpacity70();
  void brushOpacity80();
  void brushOpacity90();
  void brushOpacity100();
  void brushOpacityHarder();
  void brushOpacitySofter();
  void brushAngleIncrement();
  void brushAngleDecrement();
  void toggleBrushMode();
  void toggleMaskView();
  void redEyeThresholdChanged(int value);
  void redEyeBrightnessChanged(int value);
  void zoomStopChanged(QVPreviewZoomStop stop);
  void maskModeAltered(QVPreviewContentMode mode);
  void showHideMaskSignal(bool show);
  // Announces the request and nothing more; the hub holds no session, so ending it is the
  // listener's work.
  void clearOneShotToolSession();
  void resetAllMasks();
  void showToolbarCommitWidget();
  void hideToolbarCommitWidget();
  // Commit and cancel are the answers from the toolbar widget, while the show and hide signals
  // above go the other way, to the widget.
  void toolbarWidgetCommit();
  void toolbarWidgetCancel();
  // One signal per slider, so a listener connects to its own slider and needn't inspect the
  // shortcut to tell which was meant.
  void activateDevelopSliderExposure(QShortcut* shortcut);
  void activateDevelopSliderContrast(QShortcut* shortcut);
  void activateDevelopSliderHighlights(QShortcut* shortcut);
  void activateDevelopSliderMidtones(QShortcut* shortcut);
  void activateDevelopSliderShadows(QShortcut* shortcut);
  void activateDevelopSliderWhites(QShortcut* shortcut);
  void activateDevelopSliderBlacks(QShortcut* shortcut);
  void activateDevelopSliderTemperature(QShortcut* shortcut);
  void activateDevelopSliderTint(QShortcut* shortcut);
  void activateDevelopSliderSaturation(QShortcut* shortcut);
  void activateDevelopSliderVibrance(QShortcut* shortcut);
};
