// The edit module's tool controller: the current tool by number (one-shot sessions lend one to a
// pane: the tool before comes back on Escape, a press outside the preview or another tool), the
// tool groups of the tool well (a button per tool, named by the tool's code, making its tool
// current with its bar; the hub's enable signals enable or disable the mask tools' buttons),
// and the preview's mouse handed to the tool in use: the centring, level, move, keystone and face
// tools (their signals reach the hub), the masking family and retouch brushes, the crop (its Apply
// reaches the hub as cropApply, its own steps the module's undo meanwhile), transform, text, the
// droppers, the grid overlay, and zoom.
#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "IQVModuleToolCtrlr.h"
#include "KTZHost.h"
#include "KTZPreviewerToolName.h"
#include "IPCMaskEditing.h"
#include "PCPenPressure.h"
#include "PCToolBrushSettings.h"
#include "QVColor.h"

class HMCenteringToolCtrlr2;
class HMEyeDropperToolCtrlr2;
class HMLevelToolCtrlr2;
class HMMoveToolCtrlr2;
class HMToolManager;
class HMTransformToolCtrlr2;
class PCOptionsBarRetouch;
class PCOptionsBarRetouchHeal;
class PCOptionsBarDovraEraser;
class PCMaskBugOptionsBar;
class KTZToolCtrlrBase;
class HMMaskBugToolCtrlr2;
class PCMaskingBrushOptionsBar;
class PCQuickMaskOptionsBar;
class HMQuickMaskToolCtrlr2;
class PCChiselBrushOptionsBar;
class PCBlurBrushOptionsBar;
class PCRefineBrushOptionsBar;
class PCOptionsBarLineMask;
class PCOptionsBarAIQuickMask;
class PCSuperSelectOptionsBar;
class HMHealingBrushToolCtrlr;
class HMRetouchToolCtrlrBase2;
class HMRetouchToolCtrlrClone2;
class HMRetouchToolCtrlrBlemish2;
class HMRetouchToolCtrlrErase2;
class HMLineMaskToolCtrlr;
class PCPanAndZoomOptionsBar;
class PCLiquifyOptionsBar;
class QTimer;
class ZarvoToolButton;
class ZarvoToolOptionsBar;

class IQVModuleCtrlr;
class IPCMaskEditing;
class PCEmitter;
class QMouseEvent;
class QPainter;
class QVCoreStackBundle;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewOverlayTool;

class PCToolController : public IQVModuleToolCtrlr {
  Q_OBJECT

 public:
  // The centre-point tool's numbers: a pane's centre point, the colour tone pane's gray point.
  static constexpr toolEnumerations kToolCenterPoint = 10;
  static constexpr toolEnumerations kToolGrayPoint = 20;
  // The level and move tools' numbers.
  static constexpr toolEnumerations kToolLevel = 28;
  static constexpr toolEnumerations kToolMove = 29;
  static constexpr toolEnumerations kToolKeystone = 30;
  // The face tool's number: a rectangle dragged around a face.
  static constexpr toolEnumerations kToolFace = 33;
  static constexpr toolEnumerations kToolTransform = 35;
  // The masking brush's number: drags on the preview paint the target layer's mask.
  static constexpr toolEnumerations kToolMaskBrush = 3;
  // The chisel and blur brushes' numbers: drags on the preview harden or soften the target's mask
  // edge; a double click on their buttons works on the whole mask.
  static constexpr toolEnumerations kToolChiselBrush = 7;
  static constexpr toolEnumerations kToolBlurBrush = 8;
  // The tools whose drags are strokes of the target's mask (masking, chisel, blur, refine).
  static bool isMaskStrokeTool(toolEnumerations tool) {
    return PCToolBrushSettings::isMaskingFamily(tool) || tool == kToolChiselBrush || tool == kToolBlurBrush ||
           tool == kToolRefineBrush;
  }
  // The adjustment brush and the portrait brush: the masking brush under numbers of their own
  // (its values shared), their buttons showing the local adjustments' and the portrait's panes.
  static constexpr toolEnumerations kToolAdjustmentBrush = 1;
  static constexpr toolEnumerations kToolPortraitBrush = 34;
  // The mask bug's number: radial and linear gradients of the target layer's mask; the adjustable
  // gradient is the mask bug under a number of its own.
  static constexpr toolEnumerations kToolMaskBug = 4;
  static constexpr toolEnumerations kToolAdjustableGradient = 2;
  static bool isMaskBugTool(toolEnumerations tool) { return tool == kToolMaskBug || tool == kToolAdjustableGradient; }
  // The quick mask's number: keep and drop strokes refined into the target layer's mask.
  static constexpr toolEnumerations kToolQuickMask = 5;
  // The refine brush's number: drags on the preview fit the target's mask edge to the photo.
  static constexpr toolEnumerations kToolRefineBrush = 6;
  // The line mask's number: closed shapes of points in the target layer's mask.
  static constexpr toolEnumerations kToolLineMask = 15;
  // The AI quick mask's number: parts of the photo picked by clicks as the target layer's mask.
  static constexpr toolEnumerations kToolAIQuickMask = 38;
  // Super select's number: parts of the photo picked by clicks as the mask of a new adjustment.
  static constexpr toolEnumerations kToolSuperSelect = 39;
  // The liquify tools' number (push, twirl, restore, pinch and bloat share it; the button picks the
  // kind): a drag on the preview warps the photo as one stroke of the target layer. The brush's
  // size is a diameter in the photo's pixels at 100 %. Pinch and bloat go on working while the
  // pointer stands still: a sample every kLiquifyRateMs.
  static constexpr toolEnumerations kToolLiquify = 37;
  enum class LiquifyKind { kPush, kTwirl, kRestore, kPinch, kBloat };
  static constexpr int kLiquifyRateMs = 100;
  static constexpr int kLiquifyBrushSize = 250;
  // The liquify brush's size (clamped to 1 ... 1000) and strength (1 ... 100 percent), which its bar
  // shows and sets.
  int liquifyBrushSize() const { return fLiquifySize; }
  int liquifyStrength() const { return fLiquifyStrength; }
  void setLiquifyBrush(int size, int strength);
  // The retouch brushes beside the clone stamp and the healing brush: the blemish brush
  // (kToolBlemishBrush, a click or drag over a spot heals it from a source it picks) and the erase
  // brush (kToolEraseBrush, fills what it paints from about it).
  // Each retouch brush keeps its own size (a diameter in screen pixels), feather and opacity
  // (percent) in the brush settings; the sizes it takes, smallest and largest.
  static int retouchSizeMin(toolEnumerations tool) { return tool == kToolHealingBrush ? 10 : 1; }
  static int retouchSizeMax(toolEnumerations tool) {
    return tool == kToolCloneStamp || tool == kToolHealingBrush ? 1500 : 500;
  }
  static bool isRetouchTool(toolEnumerations tool) {
    return tool == kToolBlemishBrush || tool == kToolEraseBrush || tool == kToolCloneStamp || tool == kToolHealingBrush;
  }
  // The brushes whose size the wheel steps (with the wheel set to resize the brush): the mask
  // strokes' brushes and the retouch brushes.
  static bool isWheelSizedBrush(toolEnumerations tool) { return isMaskStrokeTool(tool) || isRetouchTool(tool); }
  // The name of the masking brush's outline layer on the preview.
  static const char* const kMaskBrushLayerName;

  // The tool groups of the tool well, in the order the edit controller hands them to the host.
  enum class ToolGroup { kCrop, kTransform, kText, kSuper, kLocal, kFaces, kMask, kRefine, kRetouch, kLiquify, kView };

  PCToolController();
  ~PCToolController() override;

  // The group's tools (made on the first ask, for the edition then running; Retouch without the
  // healing brush where the edition has none; the three liquify tools share one option bar).
  // The buttons are the host's once it shows them; those it never took go with this object.
  KTZToolList* toolGroup(ToolGroup group);

  // The tools set up once per tool manager (again only after cleanup).
  void initialize(IQVModuleCtrlr* controller);
  // Sessions ended and (full) the tools taken from a tool manager that goes; always the module
  // let go. A later initialize starts afresh.
  void cleanup(bool full);
  // The document size presets in the crop tool instead of the crop's (the resize module's), set
  // before initialize hands it to the crop.
  void setLoadDocumentSizePresets(bool on) { fLoadDocumentSizePresets = on; }
  bool loadDocumentSizePresets() const { return fLoadDocumentSizePresets; }
  void activate();
  void deactivate();
  // The current tool's bar handed to the host, once the tool groups are its (the photo opens
  // with the View tool current and its zoom bar shown).
  void showCurrentToolBar();
  void stackOrDocChanged();
  // Another layer became the target: a crop being edited on the one before is given up.
  void targetStackChanged() { endCropSession(); }
  // A crop being edited is given up, its stack's crop put back (the document's settings are read
  // or changed by something else).
  void endCropSession();
  bool isHealToolSelected() const { return fCurrentTool == kToolHealingBrush; }
  // The retouch bar's Visualize Dust switch, through the edit controller; the controller tells
  // a change back (didChangeVisualizeDust), and a tool other than a retouch brush turns it off.
  bool visualizeDust() const override;
  void setVisualizeDust(bool on) override;
  void didChangeVisualizeDust(bool on);
  // A retouch brush's bar (-1: every one's) set from its values again.
  void syncRetouchBars(toolEnumerations tool = -1);
  // The healing brush's, kept in the module's settings.
  int healMode() const override;
  void setHealMode(int mode) override;
  void deleteHeal() override;
  bool canDeleteHeal() const override;
  void flipHeal(bool horizontal) override;
  void restartHeal() override;
  void changeHealBrush(bool opacity, int value, bool final) override;

  toolEnumerations currentTool() const override { return fCurrentTool; }
  // The tool manager's code for the tool made current; 'PTun' for a number without a tool.
  KTZPreviewerToolName setCurrentTool(toolEnumerations tool, bool flag) override;
  // The masking brush in the preview's tool manager (made by initialize).
  HMMaskBrushToolCtrlr2* maskBrushController() const override;
  // The stroke tool of a number (masking, chisel or blur brush), null for another number.
  HMMaskBrushToolCtrlr2* strokeToolController(toolEnumerations tool) const;
  // The chisel or blur brush's whole-mask operation, its tool made current first; the code.
  int chiselEntireMask();
  int blurEntireMask();
  // The mask bug tool in the preview's tool manager (made by initialize).
  HMMaskBugToolCtrlr2* maskBugController() const;
  // The quick mask tool in the preview's tool manager (made by initialize).
  HMQuickMaskToolCtrlr2* quickMaskController() const override;
  // The line mask tool in the preview's tool manager (made by initialize).
  HMLineMaskToolCtrlr* lineMaskController() const;
  HMRefineBrushToolCtrlr2* refineBrushController() const override;
  // Its layer on the preview the module shows now.
  HMCropToolCtrlr2* cropToolController() const override;
  // The transform tool, on the preview shown now.
  HMTransformToolCtrlr2* transformToolController() const;
  // The retouch brush of a number (blemish, eraser, clone stamp, healing brush; else null): this
  // controller's own, which holds its place in the tool manager.
  HMRetouchToolCtrlrBase2* retouchToolController(toolEnumerations tool) const;
  // (PCToolControllerMagicDropper.cpp) The module's one magic dropper (made with the tool
  // manager; null before), and the warning its press on a grey spot gets.
  PCMagicDropperToolCtrlr* magicDropperToolController() const override { return fMagicDropper; }
  void magicDropperOutOfRangeSlot();
  void beginOneShotToolSession(toolEnumerations tool, QObject* requester = nullptr) override;
  void endOneShotToolSession() override;
  bool oneShotSessionRunning() const { return fSession; }
  // The grid (the tool manager makes and holds it, 'TWgr'; none before initialize), its layer on
  // the preview the module shows now.
  HMGridToolCtrlr* gridToolController() const override;
  // Its layer and Apply button on the preview the module shows now, the corners kept inside the
  // picture as the stack shows it at 100 %.
  HMKeystoneToolCtrlr2* keystoneToolController() const override;
  // Its layer on the preview the module shows now.
  HMFaceToolCtrlr2* faceToolController() const override;
  // Its layer on the preview the module shows now.
  HMTextToolCtrlr2* textToolController() override;
  HMLiquifyToolCtrlr2* liquifyToolController() const override { return nullptr; }
  // The AI quick mask tool in the preview's tool manager (made by initialize).
  HMAIQuickMaskToolCtrlr* aiQuickMaskController() const override;
  HMSuperSelectToolCtrlr* superSelectController() const override;
  // Every tool's brush values by number (the masking brush family sharing one set, the values
  // that outlast a restart in the module's settings, each retouch brush's among them). A change
  // reaches its brush and bar.
  QVBrushMode brushMode(toolEnumerations tool) override;
  void setToolBrushMode(toolEnumerations tool, QVBrushMode mode) override;
  int toolBrushSize(toolEnumerations tool) override { return fBrushes.entry(tool).size; }
  void setToolBrushSize(toolEnumerations tool, int value) override;
  int toolBrushFeatherSize(toolEnumerations tool) override { return fBrushes.entry(tool).feather; }
  void setToolBrushFeatherSize(toolEnumerations tool, int value) override;
  int toolBrushOpacity(toolEnumerations tool) override { return fBrushes.entry(tool).opacity; }
  void setToolBrushOpacity(toolEnumerations tool, int value) override;
  int toolBrushFlow(toolEnumerations tool) override { return fBrushes.entry(tool).flow; }
  void setToolBrushFlow(toolEnumerations tool, int value) override;
  int toolBrushAngle(toolEnumerations tool) override { return fBrushes.entry(tool).angle; }
  void setToolBrushAngle(toolEnumerations tool, int value) override;
  bool toolBrushIsUser(toolEnumerations tool) override { return fBrushes.entry(tool).user; }
  void setToolBrushIsUser(toolEnumerations tool, bool value) override;
  QString toolBrushCategory(toolEnumerations tool) override { return fBrushes.entry(tool).category; }
  void setToolBrushCategory(toolEnumerations tool, const QString& value) override;
  QString toolBrushName(toolEnumerations tool) override { return fBrushes.entry(tool).name; }
  void setToolBrushName(toolEnumerations tool, const QString& value) override;
  bool toolBrushSpacingEnabled(toolEnumerations tool) override { return fBrushes.entry(tool).spacingEnabled; }
  void setToolBrushSpacingEnabled(toolEnumerations tool, bool value) override;
  int toolBrushSpacing(toolEnumerations tool) override { return fBrushes.entry(tool).spacing; }
  void setToolBrushSpacing(toolEnumerations tool, int value) override;
  // Nothing is kept: always 125 and 50.
  int toolBrushThreshold(toolEnumerations) override { return 125; }
  void setToolBrushThreshold(toolEnumerations, int) override {}
  int toolBrushBrightness(toolEnumerations) override { return 50; }
  void setToolBrushBrightness(toolEnumerations, int) override {}
  void setToolWacomPressureBrushSize(toolEnumerations tool, bool on) override;
  bool toolWacomPressureBrushSize(toolEnumerations tool) override { return fBrushes.entry(tool).pressureSize; }
  void setToolWacomPressureBrushOpacity(toolEnumerations tool, bool on) override;
  bool toolWacomPressureBrushOpacity(toolEnumerations tool) override { return fBrushes.entry(tool).pressureOpacity; }
  // The pan-and-zoom bar shows the zoom again.
  void updateZoomOptionsBar() override;
  // The tools that show the target's mask while current (21 ... 24 among them, though they select
  // no tool), the tools the arrow keys nudge, and the adjustment tools.
  static bool hasMaskingToolOverlay(toolEnumerations tool);
  static bool isNudgeTool(toolEnumerations tool) { return tool == 36 || tool == 18 || tool == 29 || tool == 35; }
  static bool isAdjustmentTool(toolEnumerations tool) { return tool == 1 || tool == 2; }
  bool isAdjustmentToolSelected() const override { return isAdjustmentTool(fCurrentTool); }
  bool isPortraitToolSelected() const override { return fCurrentTool == 34; }
  bool isMaskingToolSelected() const override { return hasMaskingToolOverlay(fCurrentTool); }
  bool isSuperSelectToolSelected() const override { return fCurrentTool == 39; }
  // The smart brush of the masking family while one of it is current (false and 0 otherwise,
  // the setters then doing nothing); turning it on offers the host's smart brush example.
  bool smartBrushEnabled() override;
  void setSmartBrushEnabled(bool on) override;
  void setEraseModeEnabled(bool) override {}
  int smartBrushTransition() override;
  void setSmartBrushTransition(int value) override;
  int smartBrushThreshold() override;
  void setSmartBrushThreshold(int value) override;
  void orientationDidChange() override { ++orientationChangedCount; }
  bool toolSupportsNudge(toolEnumerations tool) const override { return isNudgeTool(tool); }
  void selectRefineTool() override { setCurrentTool(kToolRefineBrush, false); }
  void selectPanZoomTool() override { setCurrentTool(kToolPanZoom, false); }
  void selectCropTool() override { setCurrentTool(kToolCrop, false); }
  void selectTextTool() override { setCurrentTool(kToolText, false); }
  // The retouch brush picked last from the tool well's Retouch group, else the one used last
  // (the blemish brush at first).
  void selectRetouchTool() override;
  void zoomIn() override;
  void zoomOut() override;
  float currentZoom() override;
  QVPreviewZoomStop zoomStopFromMag(float magnification) override;
  // Zoom commands: a current tool that refuses zoom is told by a beep (setZoomByMag: none while
  // quiet, a window resizing, or for the crop tool); zoomTo zooms whatever the tool.
  void setZoomByMag(bool quiet, float magnification) override;
  void zoomTo(float magnification) override { zoomToMag(magnification); }
  void resetAll() override {}

  // The tool code a number selects ('PTun' for a number without a tool).
  static KTZPreviewerToolName toolCodeFor(toolEnumerations tool);
  // The preview's tool manager (made by initialize).
  HMToolManager* localToolManager() const { return fToolManager.get(); }
  PCPanAndZoomOptionsBar* panAndZoomOptionsBar() const;

  // Tests: the view the tools act on instead of the module's preview (null: the module's).
  void setPreviewForTesting(QVCoreView* view);

  // What was asked of it, for tests: every tool made current in order, and counts.
  QList<toolEnumerations> switchedTools;
  int activateCount = 0;
  int deactivateCount = 0;
  int stackOrDocChangedCount = 0;
  int orientationChangedCount = 0;

 signals:
  // Around a switch by a tool button, with the tool's number.
  void toolAboutToChangeSignal(int tool);
  void toolChangedSignal(int tool);
  // After each zoom of the pan-and-zoom tool: the magnification asked for (0 the fit), or after
  // a step in or out the module's magnification then.
  void didZoomToMagSignal(float magnification);

 public slots:
  // A tool button was clicked: its tool is made current (again, when it is already).
  void onToolSignal(int tool);
  // (PCToolControllerHooks.cpp) The pan-and-zoom tool's zooms passed on as didZoomToMagSignal,
  // and a double click on its button: 100 %, or the fit when at 100 % already.
  void onZoomInOutChanged();
  void onZoomMagChanged(float magnification);
  void zoomDoubleClicked();
  // (PCToolControllerEnable.cpp) Whether the tool can work on the document's state now, from the
  // hub: its button is enabled or disabled, and disabled while it is current, pan and zoom takes
  // over.
  void onEnableMaskBrushTool(bool enable);
  void onEnableMaskBugTool(bool enable);
  void onEnableQuickMaskTool(bool enable);
  void onEnableAIQuickMaskTool(bool enable);
  void onEnableRefineBrushTool(bool enable);
  void onEnableLineMaskTool(bool enable);
  void onEnableChiselBrushTool(bool enable);
  void onEnableBlurBrushTool(bool enable);
  void onEnableSuperSelectMaskTool(bool enable);
  // The preview's view controller lets the current tool work again (enabled, shown, its cursor)
  // or rests it (disabled, hidden, the arrow).
  void onEnableCurrentTool();
  void onDisableCurrentTool();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeCurrent(toolEnumerations tool);
  // The enable slots' work, and the hub's enable signals connected to it.
  void enableToolButton(toolEnumerations tool, bool enable);
  void connectEnableSlots(PCEmitter* hub);
  // (PCToolControllerWiring.cpp) While the module is active: the hub's tool selections and brush
  // keys reach the tools; deactivate takes exactly these away again.
  void connectHub(PCEmitter* hub);
  void disconnectHub();
  // A hub's selection of a tool: made current unless its button is disabled.
  void selectFromHub(toolEnumerations tool);
  // The crop tool's session begun on the target layer's stack (the tool's steps the module's undo);
  // false when there is none to crop.
  bool beginCrop();
  // The text tool's session begun on the open document (its steps the module's history); false
  // without one.
  bool beginText();
  void cropEnded();
  // A quarter turn asked for in the crop bar: the crop being edited given up, the photo turned (a
  // step of the document's history) and the crop begun again on it, its preset kept.
  void turnWhileCropping(bool clockwise);
  KTZToolList makeToolGroup(ToolGroup group);
  ZarvoToolButton* makeToolButton(const char* code, const QString& name, bool works);
  QVCoreView* preview() const;
  bool centerPoint(QEvent* event);
  // (PCToolControllerEyedropper.cpp) The eyedroppers of the tool manager given their sample and
  // their colours passed to the hub: the photo's colour under the pointer (3 x 3 pixels at 100 %,
  // the target layer's alone or, for the composite dropper, the document's) while it moves
  // (dropperColorChanging), then the last one sampled when it is released (dropperColorChanged).
  // Without a document, the colour the preview shows there.
  void setupEyeDroppers(PCEmitter* hub);
  bool dropperColourAt(QPointF local, bool composite, QVColor& colour) const;
  // The preview's press, moves and release handed to the eyedropper in use.
  bool eyedropper(QEvent* event);
  // The magic dropper made and registered with the tool manager; its press, moves and release on
  // the preview.
  void setupMagicDropper();
  bool magicDropper(QEvent* event);
  // (PCToolControllerCropView.cpp) While the crop tool is current the edited photo shows whole in
  // one view: the preview switched on (its state before kept), soft proof and the mask display
  // off, the single view, and the host's preview, soft-proof, display-mode and mask buttons
  // disabled, and the panes too (the hub's enablePanes); leaving the crop puts the preview's
  // state back and enables them.
  void cropViewRules(bool cropping);
  // (PCToolControllerEyedropper.cpp) The photo's colour under a preview point: false off the photo.
  bool sampleDropperColour(QPointF local, bool composite, QVColor& colour) const;
  bool level(QEvent* event);
  bool move(QEvent* event);
  bool keystone(QEvent* event);
  bool face(QEvent* event);
  // The masking brush's press, moves and release on the preview, handed to the masking brush
  // with its values from the store.
  bool maskBrush(QEvent* event);
  // (PCToolControllerMaskBug.cpp) The mask bug's events on the preview, its bar shown and bound
  // while it is current, and the bar showing the tool's state.
  // The preview's tool of a code (null without the tool manager), and as its class.
  KTZToolCtrlrBase* previewToolOf(KTZPreviewerToolName code) const;
  template <class Tool>
  Tool* previewTool(KTZPreviewerToolName code) const {
    return qobject_cast<Tool*>(previewToolOf(code));
  }
  // A slot for a bar's signal: call(tool, the signal's arguments...) while the tool of the code is
  // there.
  template <class Tool, class Call>
  auto withTool(KTZPreviewerToolName code, Call call) {
    return [this, code, call](auto... args) {
      if (Tool* tool = previewTool<Tool>(code)) call(tool, args...);
    };
  }
  bool maskBug(QEvent* event);
  void showMaskBugTool(bool current);
  // Another target: a bug drag ends, no bug is selected, the bar shows the new target's.
  void maskBugTargetChanged();
  // (PCToolControllerQuickMask.cpp) The quick mask's strokes on the preview, Escape giving it up,
  // its bar shown and bound while it is current; left, it installs what it made.
  bool quickMask(QEvent* event);
  // A liquify tool's press, moves and release on the preview: the path drawn becomes one warp
  // stroke of the kind picked through the edit controller.
  bool liquifyBrush(QEvent* event);
  // The stroke's brush: the bar's, scaled by the pen's pressure while a pen draws it.
  IPCMaskEditing::RetouchBrush liquifyStrokeBrushNow() const;
  void liquifyPenTrace() const;
  // A brush key with liquify current: its size and strength, and the picked stroke's.
  void liquifyKeyed(int size, int strength);
  // The pinch or bloat's resting repeat started again from now (push, twirl, restore: none).
  void restartLiquifyRate();
  // The bundle kind of the liquify tool picked, and the path drawn so far shown on the preview.
  QString liquifyKindID() const;
  void showLiquifyUnderWay();
  // The mesh over the preview while a liquify tool is current and its bar's Show Mesh is on.
  void showLiquifyMesh(bool current);
  void showQuickMaskTool(bool current);
  void syncQuickMaskBar();
  // The quick mask's brush values (tool 5: size, keep or drop) handed to the tool.
  void syncQuickMaskBrush();
  // The trace's line for the quick mask bar's pen switch as it is now.
  void traceQuickMaskPen() const;
  // (PCToolControllerLineMask.cpp) The line mask's clicks and keys on the preview, its bar shown
  // and bound while it is current; left, a shape under way is given up.
  bool lineMask(QEvent* event);
  void showLineMaskTool(bool current);
  void syncLineMaskBar();
  // (PCToolControllerAIQuickMask.cpp) The AI quick mask's clicks on the preview, Escape giving it
  // up, its bar shown and bound while it is current; left, it installs what was picked.
  bool aiQuickMask(QEvent* event);
  void showAIQuickMaskTool(bool current);
  void syncAIQuickMaskBar();
  // (PCToolControllerSuperSelect.cpp) Super select's hover and clicks on the preview, Return
  // adding, Escape leaving it, and its bar.
  bool superSelect(QEvent* event);
  void showSuperSelectTool(bool current);
  void syncSuperSelectBar();
  // The masking brush given the family's values (none before initialize); the chisel and blur
  // brushes given theirs.
  void syncMaskBrush();
  void syncStrokeTool(toolEnumerations tool);
  // Tells the masking brush bar the values again, and (styleChanged) that they may no longer
  // match its style.
  void brushChanged(toolEnumerations tool, bool styleChanged = true);
  // A retouch brush's press, moves and release on the preview: the path drawn becomes one stroke
  // through the edit controller; with the clone stamp or the healing brush, Alt+click sets the
  // source (Ctrl+click too; kept as an offset from the next stroke's start for the strokes after it).
  bool retouchBrush(QEvent* event);
  // The current tool refuses zoom (the crop tool while a grip is held), and the zoom to a
  // magnification (0: the fit) whatever the tool.
  bool zoomRefused();
  void zoomToMag(float magnification);
  // A step in (or out) to the next zoom stop.
  void zoomStep(bool in);
  // The retouch brush in use's path and source (the healing brush's for a number of no brush).
  HMRetouchToolCtrlrBase2& retouchStroke(toolEnumerations tool);
  // A clone stamp stroke without a source: the box that asks for one (no stroke).
  void askCloneSource();
  // A brush's press, move or release over a photo in the preview, its outline shown there: the
  // edit controller, the view's controller, the event and its point on the photo at 100 %. False
  // for any other event (a Leave hides the outline) or without a photo shown.
  struct BrushEvent {
    IPCMaskEditing* controller = nullptr;
    QVCoreViewController* view = nullptr;
    QMouseEvent* mouse = nullptr;
    QPointF canvas;
  };
  bool brushEvent(QEvent* event, BrushEvent& out);
  // The liquify strokes' marks (where each was begun): a press on one picks the stroke and a drag
  // moves it (one "Move" step), Delete or Backspace takes the picked one out (one "Delete" step),
  // Escape lets it go. True where the event was theirs.
  bool liquifyStrokeEdit(QEvent* event, const BrushEvent* brushed);
  int liquifyMarkAt(const BrushEvent& brushed) const;
  void pickLiquifyStroke(int index);
  void drawLiquifyMarks(QPainter& painter) const;
  // The healing brush's press, moves and release on a heal's source or destination (true:
  // taken), and the heals read again from the edit controller (after a stroke, an undo, a drag).
  bool healSourceDrag(const BrushEvent& brushed, double slop);
  // The pointer over a heal with no button down: that heal drawn whole, the brush hidden and the
  // arrow shown, as a press there drags it; the brush again off it.
  void healHover(const BrushEvent& brushed, double slop);
  // Transform mode of the healing brush: on while Alt (or Ctrl, where the window manager takes
  // Alt with the mouse) is held with a heal selected; its gripper drags, one step each (true:
  // taken).
  void healTransformKeys(QEvent* event);
  bool healTransformDrag(const BrushEvent& brushed);
  // The pointer in transform mode: what a press on the gripper under it does (a two-headed arrow
  // along a side or corner, the turn, the move); the brush's blank pointer again when it ends.
  void healTransformCursor(QPointF canvas, double reach);
  // The healing brush's keys on the preview: Escape selects no heal, Delete or Backspace takes
  // the selected heal out as one step (the newest left then selected); true when taken.
  bool healKey(QEvent* event);
  void syncHeal(bool takeLast = false);
  // The same without a repaint (the drawing's own look, so an undo shows at once).
  // takeLast: the heal painted last becomes the one selected (the newest left when it is gone).
  void refreshHeal(bool takeLast = false) const;
  // The selected heal's bundle, read again (none while a drag is under way or none is selected).
  QVCoreStackBundle* selectedHealBundle() const;
  // The selected heal's opacity and feather (percent) lent to the healing brush, so that its bar
  // shows and sets them: when the heal is selected and when they change under it (an undo).
  void takeHealBrush(int opacity, int feather);
  // The brush the outline shows (the masking brush's or the retouch brushes'), 0 for none.
  int outlineSize() const;
  int outlineFeather() const;
  // The filter that hands the preview's mouse to the tools: on during a one-shot session and
  // while the masking brush is current.
  void updateEventFilter();
  // The brush's outline at a point of the preview (hidden: false), and its drawing.
  void showBrushOutline(bool show, QPointF at);
  void drawBrushOutline(QPainter& painter) const;

  // The tool manager follows the preview shown now; the tools this controller still drives
  // itself hold their places in it.
  void attachToolManager();
  bool toolManagerLendsHand() const;

  IQVModuleCtrlr* fController = nullptr;
  std::unique_ptr<HMToolManager> fToolManager;
  PCMagicDropperToolCtrlr* fMagicDropper = nullptr;  // the tool manager holds it
  QPointer<PCPanAndZoomOptionsBar> fPanZoomBar;
  toolEnumerations fCurrentTool = kToolPanZoom;
  toolEnumerations fSessionPrevious = kToolPanZoom;
  bool fSession = false;
  // The pane that asked for the session running (guarded: a pane gone ends it), and which session
  // that is, so that a late notice of a pane gone ends only its own.
  QPointer<QObject> fSessionRequester;
  QMetaObject::Connection fSessionRequesterGone;
  int fSessionSerial = 0;
  void forgetSessionRequester();
  bool fDragging = false;
  // The host's preview state when the crop tool became current.
  bool fSavedShowPreview = true;
  // The eyedroppers (the tool manager makes and holds them; none before initialize).
  QPointer<HMEyeDropperToolCtrlr2> fEyeDropper;
  QPointer<HMEyeDropperToolCtrlr2> fCompositeEyeDropper;
  bool fInSessionSwitch = false;
  bool fCropTurning = false;  // the crop tool stays current while its photo is turned
  std::map<ToolGroup, KTZToolList> fToolGroups;
  QList<QPointer<ZarvoToolButton>> fToolButtons;
  QList<QPointer<ZarvoToolOptionsBar>> fToolBars;
  QPointer<ZarvoToolButton> fPanZoomButton;
  QPointer<QVCoreView> fPreviewForTesting;
  // The keystone tool (the tool manager makes and holds it; none before initialize).
  QPointer<HMKeystoneToolCtrlr2> fKeystone;
  // The face tool (the tool manager makes and holds it; none before initialize).
  QPointer<HMFaceToolCtrlr2> fFace;
  // The healing brush: its strokes' path and Alt+click source (forgotten when another retouch
  // brush is taken), and its heals on the photo, whose sources and destinations a drag moves.
  QVRef<HMHealingBrushToolCtrlr> fHealing;  // one reference; the tool manager holds one while it lives
  // The healing brush's and the quick mask's strokes under a pen.
  PCPenPressure fHealPen;
  PCPenPressure fQuickMaskPen;
  QVRef<HMCropToolCtrlr2> fCrop;  // one reference; the tool manager holds one while it lives
  std::unique_ptr<HMTextToolCtrlr2> fText;
  QVRef<HMTransformToolCtrlr2> fTransform;  // as the crop
  QPointer<ZarvoToolButton> fCropButton;
  // The level line while it is dragged, in view points, and its layer.
  // The level tool (the tool manager holds it).
  QPointer<HMLevelToolCtrlr2> fLevelTool;
  // The move and centring tools (the tool manager holds them).
  QPointer<HMMoveToolCtrlr2> fMoveTool;
  QPointer<HMCenteringToolCtrlr2> fCenteringTool;
  bool fLoadDocumentSizePresets = false;
  PCToolBrushSettings fBrushes;
  QPointer<PCMaskingBrushOptionsBar> fMaskBrushBar;
  QPointer<PCChiselBrushOptionsBar> fChiselBar;
  QPointer<PCBlurBrushOptionsBar> fBlurBar;
  QPointer<PCRefineBrushOptionsBar> fRefineBar;
  // The blemish brush's and the clone stamp's bars.
  QPointer<PCOptionsBarRetouch> fBlemishBar;
  QPointer<PCOptionsBarRetouch> fCloneBar;
  QPointer<PCOptionsBarRetouchHeal> fHealBar;
  // The heal whose opacity and feather the brush took last (compared, never followed) and those.
  mutable const void* fHealBrushOf = nullptr;
  mutable int fHealBrushOpacity = -1, fHealBrushFeather = -1;
  QPointer<PCOptionsBarDovraEraser> fEraseBar;
  QPointer<PCMaskBugOptionsBar> fMaskBugBar;
  QPointer<PCQuickMaskOptionsBar> fQuickMaskBar;
  QPointer<PCOptionsBarLineMask> fLineMaskBar;
  QPointer<PCOptionsBarAIQuickMask> fAIQuickMaskBar;
  QPointer<PCSuperSelectOptionsBar> fSuperSelectBar;
  bool fSuperSelectBrowser = false;  // the tool takes the preset browser's events
  QPointer<PCLiquifyOptionsBar> fLiquifyBar;
  LiquifyKind fLiquifyKind = LiquifyKind::kPush;
  int fLiquifySize = kLiquifyBrushSize;
  int fLiquifyStrength = 100;  // percent
  bool fLiquifyStroking = false;
  // A pen's press just before the mouse's (fLiquifyPenPressed), the stroke drawn by a pen, and its
  // hardest pressure so far.
  bool fLiquifyPenPressed = false;
  bool fLiquifyPen = false;
  double fLiquifyPenPressure = 1.0;
  QVector<QPointF> fLiquifyPath;  // canvas pixels at 100 %
  QPointF fLiquifyAt;              // the pointer's last place in the stroke, canvas pixels
  // The liquify stroke picked by its mark (-1: none), and a drag of it under way (from, to: canvas).
  int fLiquifyPicked = -1;
  bool fLiquifyMoving = false;
  QPointF fLiquifyMoveFrom, fLiquifyMoveTo;
  QTimer* fLiquifyRate = nullptr;
  // The bar's choice: only the mark of the stroke picked or under the pointer shows.
  bool fLiquifySelectedOnly = false;
  // The stroke whose mark the pointer was last over when the marks were drawn (-1: none).
  mutable int fLiquifyHovered = -1;
  bool fLiquifyMesh = false;       // the bar's Show Mesh  // repeats a pinch or bloat's last sample while the pointer rests
  QPointer<ZarvoToolOptionsBar> fNoOptionsBar;
  toolEnumerations fLastRetouchTool = kToolBlemishBrush;
  // The clone stamp (its anchor lasting while other tools are used), the blemish brush and the
  // eraser (which asks its bar for the fill); as the healing brush, held once here.
  QVRef<HMRetouchToolCtrlrClone2> fClone;
  QVRef<HMRetouchToolCtrlrBlemish2> fBlemish;
  QVRef<HMRetouchToolCtrlrErase2> fErase;
  QVRef<QVCoreViewOverlayTool> fBrushLayer;
  QPointer<QVCoreViewController> fBrushOn;
  QPointF fBrushAt;
  bool fBrushShown = false;
  bool fFilterOn = false;
  QList<QMetaObject::Connection> fHubConnections;
};
