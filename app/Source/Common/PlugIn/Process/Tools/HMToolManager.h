// The tools of one preview: made by four-character code (the factory), one of them current and
// the only one shown and enabled; entering and leaving the preview shows and hides it, the space
// bar lends the pan tool while it is held, the wheel zooms, pans or resizes the brush as the
// settings say, and a delayed busy cursor.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

#include "HMEmitterTypes.h"
#include "KTZHost.h"
#include "KTZPreviewerToolName.h"

class HMCursorChanger;
class HMPanZoomToolCtrlr;
class KTZToolCtrlrBase;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QTabletEvent;
class QTimer;
class QVCoreViewController;
class QWheelEvent;

struct _HMPreviewerToolNameEntry {
  KTZPreviewerToolName name = kKTZPreviewerToolUnknown;
  int unused = 0;
  KTZToolCtrlrBase* tool = nullptr;  // one reference held
};

class HMToolManager : public QObject, public KTZToolManager {
  Q_OBJECT

 public:
  // The busy cursor's states.
  enum BusyState { kBusyLocked = 1, kBusyIdle = 2, kBusyWaiting = 3, kBusyShown = 4 };

  HMToolManager();
  ~HMToolManager() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Keeps the host and makes the cursor changer: 0.
  virtual int Init(KTZHost* host);
  virtual int AddTool(KTZToolCtrlrBase* tool, KTZPreviewerToolName name);
  virtual int RemoveTool(KTZPreviewerToolName name);
  // A new tool of the code with one reference, its object name set; none for a code without a
  // class (see the factory's table).
  virtual KTZToolCtrlrBase* CreateToolInstance(KTZPreviewerToolName name);
  virtual int ReleaseToolInstance(KTZPreviewerToolName name);
  // The code's tool, made and added on first use; none for 'PTun' or a code without a class.
  virtual KTZToolCtrlrBase* GetTool(KTZPreviewerToolName name);
  virtual KTZToolCtrlrBase* CurrentTool();
  uint32_t CurrentToolName() const override { return fCurrent; }
  virtual bool IsToolEnabled(KTZPreviewerToolName name);
  virtual bool IsToolVisible(KTZPreviewerToolName name);
  virtual void SetCurrentTool(KTZPreviewerToolName name, uint32_t flags);
  // Every listed tool enabled (shown) when on and its code is name, else disabled (hidden).
  virtual void SetToolEnabled(KTZPreviewerToolName name, bool on);
  virtual void SetToolVisible(KTZPreviewerToolName name, bool on);
  KTZCursorChanger* CursorChanger() override;
  virtual void StartBusyWaitCursor(int ms);
  virtual void SetBusyWaitCursorLocked(bool locked);
  virtual void StopBusyWaitCursor();
  virtual void ResetAllTools();
  virtual void DisableAllTools();
  virtual void HideAllTools();
  // Every tool but the pan-and-zoom tool leaves; no tool is current.
  void RemoveAllTools();
  virtual bool ConnectSignal(const char* signal, const QObject* receiver, const char* slot);
  virtual bool DisconnectSignal(const char* signal, const QObject* receiver, const char* slot);
  virtual bool ConnectSlot(const QObject* sender, const char* signal, const char* slot);
  virtual bool DisconnectSlot(const QObject* sender, const char* signal, const char* slot);
  // The preview served (one reference held; none lets go): its input signals are followed, the
  // cursor changer set on its view, and the listed tools moved onto it.
  virtual int setViewController(QVCoreViewController* controller);
  // The view's magnification (its fit's at the fit), 0 without a view.
  virtual float currentZoom() const;
  virtual QVPreviewZoomStop zoomStopFromMag(float magnification) const;
  void targetLayerSmartStateChanged(bool smart);

  // The log's name of a code.
  static QString toolNameToString(KTZPreviewerToolName name);

  KTZHost* host() const { return fHost; }
  QVCoreViewController* viewController() const;
  KTZPreviewerToolName currentTool() const { return fCurrent; }
  KTZPreviewerToolName previousTool() const { return fPrevious; }
  bool spacePanActive() const { return fSpacePan; }
  int busyCursorState() const { return fBusyState; }
  bool busy() const { return fBusyState == kBusyWaiting || fBusyState == kBusyShown; }
  const std::vector<_HMPreviewerToolNameEntry>& tools() const { return fTools; }
  HMCursorChanger* cursorChanger() const { return fCursorChanger; }
  // Tests: how many times every tool was put back to its first state.
  int resetAllCount = 0;

  // The host's tool manager as this class; null for none or another kind.
  static HMToolManager* fromHost(KTZToolManager* manager) { return dynamic_cast<HMToolManager*>(manager); }
  // Tests: told of every RemoveAllTools.
  using Observer = std::function<void(HMToolManager*)>;
  static Observer& observer();

 signals:
  void cursorChangedSignal(KTZPreviewerToolName tool);
  void decrementBrushSizeSignal();
  void incrementBrushSizeSignal();
  // The space bar's hand was given back: the tool it stood in for is current again.
  void spacePanEndedSignal();

 public slots:
  void OnPreviewWidgetChanged(QEvent* event, bool active);
  void OnPreviewWidgetMousePressEvent(QMouseEvent* event);
  void OnPreviewWidgetMouseDoubleClickEvent(QMouseEvent* event) { (void)event; }
  void OnPreviewWidgetMouseReleaseEvent(QMouseEvent* event);
  void OnPreviewWidgetMouseMoveEvent(QMouseEvent* event);
  void OnPreviewWidgetEnterEvent(QEvent* event);
  void OnPreviewWidgetLeaveEvent(QEvent* event);
  void OnPreviewWidgetKeyPressEvent(QKeyEvent* event);
  void OnPreviewWidgetKeyReleaseEvent(QKeyEvent* event);
  void OnPreviewWidgetWheelEvent(QWheelEvent* event);
  void OnPreviewWidgetTabletEvent(QTabletEvent* event) { (void)event; }
  void OnPreviewWidgetTabletMoveEvent(QTabletEvent* event) { (void)event; }
  void OnBusyWaitTimeout();
  void onScrollWheelPanDone();
  void onScrollWheelZoomDone();
  void DumpTools();
  void OnBusyWaitStart(int ms);

 private:
  _HMPreviewerToolNameEntry* entryFor(KTZPreviewerToolName name);
  HMPanZoomToolCtrlr* panZoomTool();
  void wheelZoom(QWheelEvent* event);
  void wheelPan(QWheelEvent* event);
  void dispose();
  // The space bar's hand given back: the tool before it current again.
  void endSpacePan();

  HMCursorChanger* fCursorChanger = nullptr;
  QPointer<QVCoreViewController> fViewController;
  KTZPreviewerToolName fCurrent = kKTZPreviewerToolUnknown;
  KTZPreviewerToolName fPrevious = kKTZPreviewerToolUnknown;
  std::vector<_HMPreviewerToolNameEntry> fTools;
  KTZHost* fHost = nullptr;
  bool fSpacePan = false;
  bool fMouseDown = false;
  bool fPointerInside = false;
  QTimer* fWheelPanTimer = nullptr;
  QTimer* fWheelZoomTimer = nullptr;
  QTimer* fSpaceReleaseTimer = nullptr;
  bool fWheelZoomActive = false;
  int fBusyState = kBusyIdle;
  int fBusySavedState = 0;
  bool fCursorOverridden = false;
};
