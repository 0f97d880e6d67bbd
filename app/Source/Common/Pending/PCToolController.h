// Placeholder for the edit module's tool controller until the tool framework lands: it records
// the tools made current, runs one-shot tool sessions (the tool before comes back on Escape, a
// press outside the preview or another tool), offers one centre-point tool that turns a drag
// on the preview into the hub's centre-point signals, and an eyedropper that turns one into
// the colours under the pointer (the hub's dropper signals), and zooms the preview; the tool
// objects are none and the brush settings answer nothing. Its tool groups hold a button per tool,
// named by the tool's code: pan and zoom is the one that works, every other button is shown disabled.
#pragma once

#include <QList>
#include <QPointer>

#include <map>

#include "IQVModuleToolCtrlr.h"
#include "KTZHost.h"

class ZarvoToolButton;
class ZarvoToolOptionsBar;

class IQVModuleCtrlr;
class QVCoreView;

class PCToolController : public IQVModuleToolCtrlr {
  Q_OBJECT

 public:
  // The centre-point tool's number.
  static constexpr toolEnumerations kToolCenterPoint = 40;

  // The tool groups of the tool well, in the order the edit controller hands them to the host.
  enum class ToolGroup { kCrop, kTransform, kText, kSuper, kLocal, kFaces, kMask, kRefine, kRetouch, kLiquify, kView };

  PCToolController();
  ~PCToolController() override;

  // The group's tools (made on the first ask, for the edition then running; Retouch without the
  // healing brush where the edition has none; the three liquify tools share one option bar).
  // The buttons are the host's once it shows them; those it never took go with this object.
  KTZToolList* toolGroup(ToolGroup group);

  void initialize(IQVModuleCtrlr* controller);
  void activate();
  void deactivate();
  void stackOrDocChanged() { ++stackOrDocChangedCount; }

  toolEnumerations currentTool() const override { return fCurrentTool; }
  void setCurrentTool(toolEnumerations tool, bool flag) override;
  HMMaskBrushToolCtrlr2* maskBrushController() const override { return nullptr; }
  HMRefineBrushToolCtrlr2* refineBrushController() const override { return nullptr; }
  HMCropToolCtrlr2* cropToolController() const override { return nullptr; }
  HMMagicDropperToolCtrlr2* magicDropperToolController() const override { return nullptr; }
  void beginOneShotToolSession(toolEnumerations tool) override;
  void endOneShotToolSession() override;
  bool oneShotSessionRunning() const { return fSession; }
  HMGridToolCtrlr2* gridToolController() const override { return nullptr; }
  HMKeystoneToolCtrlr2* keystoneToolController() const override { return nullptr; }
  HMFaceToolCtrlr2* faceToolController() const override { return nullptr; }
  HMTextToolCtrlr2* textToolController() override { return nullptr; }
  HMQuickMaskToolCtrlr2* quickMaskController() const override { return nullptr; }
  HMLiquifyToolCtrlr2* liquifyToolController() const override { return nullptr; }
  HMAIQuickMaskToolCtrlr2* aiQuickMaskController() const override { return nullptr; }
  HMSuperSelectToolCtrlr* superSelectController() const override { return nullptr; }
  QVBrushMode brushMode(toolEnumerations) override { return kQVBrushModePaintIn; }
  void setToolBrushMode(toolEnumerations, QVBrushMode) override {}
  int toolBrushSize(toolEnumerations) override { return 0; }
  void setToolBrushSize(toolEnumerations, int) override {}
  int toolBrushFeatherSize(toolEnumerations) override { return 0; }
  void setToolBrushFeatherSize(toolEnumerations, int) override {}
  int toolBrushOpacity(toolEnumerations) override { return 0; }
  void setToolBrushOpacity(toolEnumerations, int) override {}
  int toolBrushFlow(toolEnumerations) override { return 0; }
  void setToolBrushFlow(toolEnumerations, int) override {}
  int toolBrushAngle(toolEnumerations) override { return 0; }
  void setToolBrushAngle(toolEnumerations, int) override {}
  bool toolBrushIsUser(toolEnumerations) override { return false; }
  void setToolBrushIsUser(toolEnumerations, bool) override {}
  QString toolBrushCategory(toolEnumerations) override { return QString(); }
  void setToolBrushCategory(toolEnumerations, const QString&) override {}
  QString toolBrushName(toolEnumerations) override { return QString(); }
  void setToolBrushName(toolEnumerations, const QString&) override {}
  bool toolBrushSpacingEnabled(toolEnumerations) override { return false; }
  void setToolBrushSpacingEnabled(toolEnumerations, bool) override {}
  int toolBrushSpacing(toolEnumerations) override { return 0; }
  void setToolBrushSpacing(toolEnumerations, int) override {}
  int toolBrushThreshold(toolEnumerations) override { return 0; }
  void setToolBrushThreshold(toolEnumerations, int) override {}
  int toolBrushBrightness(toolEnumerations) override { return 0; }
  void setToolBrushBrightness(toolEnumerations, int) override {}
  void setToolWacomPressureBrushSize(toolEnumerations, bool) override {}
  bool toolWacomPressureBrushSize(toolEnumerations) override { return false; }
  void setToolWacomPressureBrushOpacity(toolEnumerations, bool) override {}
  bool toolWacomPressureBrushOpacity(toolEnumerations) override { return false; }
  void updateZoomOptionsBar() override {}
  bool isAdjustmentToolSelected() const override { return fCurrentTool == 1 || fCurrentTool == 2; }
  bool isPortraitToolSelected() const override { return false; }
  bool isMaskingToolSelected() const override { return false; }
  bool isSuperSelectToolSelected() const override { return fCurrentTool == 39; }
  bool smartBrushEnabled() override { return false; }
  void setSmartBrushEnabled(bool) override {}
  void setEraseModeEnabled(bool) override {}
  int smartBrushTransition() override { return 0; }
  void setSmartBrushTransition(int) override {}
  int smartBrushThreshold() override { return 0; }
  void setSmartBrushThreshold(int) override {}
  void orientationDidChange() override {}
  bool toolSupportsNudge(toolEnumerations) const override { return false; }
  void selectRefineTool() override {}
  void selectPanZoomTool() override { setCurrentTool(kToolPanZoom, false); }
  void selectCropTool() override { setCurrentTool(kToolCrop, false); }
  void selectTextTool() override { setCurrentTool(kToolText, false); }
  void selectRetouchTool() override {}
  void zoomIn() override;
  void zoomOut() override;
  float currentZoom() override;
  QVPreviewZoomStop zoomStopFromMag(float) override { return QVPreviewZoomStop(0); }
  void setZoomByMag(bool resizing, float magnification) override;
  void zoomTo(float magnification) override { setZoomByMag(false, magnification); }
  void resetAll() override {}

  // Tests: the view the tools act on instead of the module's preview (null: the module's).
  void setPreviewForTesting(QVCoreView* view);

  // What was asked of it, for tests: every tool made current in order, and counts.
  QList<toolEnumerations> switchedTools;
  int activateCount = 0;
  int deactivateCount = 0;
  int stackOrDocChangedCount = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void makeCurrent(toolEnumerations tool);
  KTZToolList makeToolGroup(ToolGroup group);
  ZarvoToolButton* makeToolButton(const char* code, const QString& name, bool works);
  QVCoreView* preview() const;
  bool centerPoint(QObject* watched, QEvent* event);
  // The eyedropper's press, moves and release on the preview: the colour shown under the pointer
  // while it moves (dropperColorChanging), then where it is released (dropperColorChanged).
  bool eyedropper(QObject* watched, QEvent* event);

  IQVModuleCtrlr* fController = nullptr;
  toolEnumerations fCurrentTool = kToolPanZoom;
  toolEnumerations fSessionPrevious = kToolPanZoom;
  bool fSession = false;
  bool fDragging = false;
  bool fInSessionSwitch = false;
  std::map<ToolGroup, KTZToolList> fToolGroups;
  QList<QPointer<ZarvoToolButton>> fToolButtons;
  QList<QPointer<ZarvoToolOptionsBar>> fToolBars;
  QPointer<ZarvoToolButton> fPanZoomButton;
  QPointer<QVCoreView> fPreviewForTesting;
};
