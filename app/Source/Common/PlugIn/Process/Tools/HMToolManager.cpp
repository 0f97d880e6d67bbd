// The tool manager: its list of tools, the current tool, the preview's enter, leave, space bar and
// wheel, and the busy cursor.
#include "HMToolManager.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "HMCursorChanger.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMSettings.h"
#include "HMToolZoomTrace.h"
#include "HMUtils.h"
#include "KTZToolCtrlrBase.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {
// How long the wheel must rest before a zoom or pan counts as finished; each further step that is
// acted on starts the wait again.
constexpr int kWheelTimerMs = 500;
// How long a space bar release waits for the press of a repeat before the hand goes back.
constexpr int kSpaceReleaseMs = 30;

// Tools that SetCurrentTool shows and enables at once, even with the pointer outside the preview.
// The others stay hidden until it comes in.
bool ShownWherever(KTZPreviewerToolName name) {
  return name == kKTZPreviewerToolCrop2 || name == kKTZPreviewerToolKeystone2 ||
         name == kKTZPreviewerToolTransform2 || name == kKTZPreviewerToolText;
}

// Tools that work without tablet events; SetCurrentTool switches the events off for them. A name
// not listed here gets them, so a new tool that does not want them has to be added.
bool TakesNoTablet(KTZPreviewerToolName name) {
  switch (name) {
    case kKTZPreviewerToolCrop2:
    case kKTZPreviewerToolCompositeEyeDropper2:
    case kKTZPreviewerToolEyeDropper2:
    case kKTZPreviewerToolFace2:
    case kKTZPreviewerToolKeystone2:
    case kKTZPreviewerToolLevel2:
    case kKTZPreviewerToolMove2:
    case kKTZPreviewerToolPan2:
    case kKTZPreviewerToolTransform2:
    case kKTZPreviewerToolCentering2:
    case kKTZPreviewerToolMagicDropper2:
    case kKTZPreviewerToolMaskBug2:
    case kKTZPreviewerToolPanZoom:
    case kKTZPreviewerToolText:
    case kKTZPreviewerToolUnknown:
      return true;
    default:
      return false;
  }
}
}  // namespace

// One callback shared by all managers, made on first use and returned by reference so that it can
// be assigned. RemoveAllTools calls it when it is set.
HMToolManager::Observer& HMToolManager::observer() {
  static Observer sObserver;
  return sObserver;
}

// Installed on the application and not on the view, since the space bar has to be seen while
// another widget has the focus. The application object must exist by now, or no filter is
// installed.
HMToolManager::HMToolManager() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

// The timers go first because dispose does not touch them.
HMToolManager::~HMToolManager() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  delete fWheelPanTimer;
  fWheelPanTimer = nullptr;
  delete fWheelZoomTimer;
  fWheelZoomTimer = nullptr;
  delete fSpaceReleaseTimer;
  fSpaceReleaseTimer = nullptr;
  dispose();
}

// Brings the manager back to its empty state, giving up its reference on each tool. The
// argumentless disconnect cuts whatever listens to the manager's own signals;
// setViewController(nullptr) has already cut those coming from the preview.
void HMToolManager::dispose() {
  setViewController(nullptr);
  disconnect();
  std::vector<_HMPreviewerToolNameEntry> tools;
  // The list is emptied before the tools are released, so a tool that calls back while it goes
  // finds no entry to itself.
  tools.swap(fTools);
  for (_HMPreviewerToolNameEntry& entry : tools)
    if (entry.tool) entry.tool->Release();
  // Override cursors form a stack in Qt, so one is popped only if this manager pushed it.
  if (fCursorOverridden) QGuiApplication::restoreOverrideCursor();
  fCursorOverridden = false;
  delete fCursorChanger;
  fCursorChanger = nullptr;
  fCurrent = fPrevious = kKTZPreviewerToolUnknown;
  fHost = nullptr;
  fSpacePan = fMouseDown = fPointerInside = fWheelZoomActive = false;
  fBusyState = kBusyIdle;
  fBusySavedState = 0;
}

// Belongs before setViewController and AddTool: the first binds the cursor changer to the view
// only if there is one, the second passes host and changer on to the tool. A second call changes
// the host and keeps the changer.
int HMToolManager::Init(KTZHost* host) {
  fHost = host;
  if (!fCursorChanger) fCursorChanger = new HMCursorChanger();
  return 0;
}

KTZCursorChanger* HMToolManager::CursorChanger() { return fCursorChanger; }

QVCoreViewController* HMToolManager::viewController() const { return fViewController.data(); }

// Null only detaches from the old preview; the tools keep the controller they had. The same
// controller again does nothing, so the signals are not connected twice.
int HMToolManager::setViewController(QVCoreViewController* controller) {
  if (controller == fViewController) return 0;
  if (fViewController) disconnect(fViewController, nullptr, this, nullptr);
  fViewController = controller;
  if (!controller) return 0;
  if (fCursorChanger) fCursorChanger->init(controller->view());
  connect(controller, &QVCoreViewController::enterEventSignal, this, &HMToolManager::OnPreviewWidgetEnterEvent);
  connect(controller, &QVCoreViewController::leaveEventSignal, this, &HMToolManager::OnPreviewWidgetLeaveEvent);
  connect(controller, &QVCoreViewController::mousePressEventSignal, this,
          &HMToolManager::OnPreviewWidgetMousePressEvent);
  connect(controller, &QVCoreViewController::mouseReleaseEventSignal, this,
          &HMToolManager::OnPreviewWidgetMouseReleaseEvent);
  connect(controller, &QVCoreViewController::keyPressEventSignal, this, &HMToolManager::OnPreviewWidgetKeyPressEvent);
  connect(controller, &QVCoreViewController::keyReleaseEventSignal, this,
          &HMToolManager::OnPreviewWidgetKeyReleaseEvent);
  connect(controller, &QVCoreViewController::wheelEventSignal, this, &HMToolManager::OnPreviewWidgetWheelEvent);
  // The tools follow onto the new preview: each puts its layer there.
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.tool && entry.tool->viewController() != controller)
      entry.tool->Init(fCursorChanger, fHost, controller);
  return 0;
}

// An entry without a tool counts as missing.
_HMPreviewerToolNameEntry* HMToolManager::entryFor(KTZPreviewerToolName name) {
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.name == name && entry.tool) return &entry;
  return nullptr;
}

// Takes a reference of its own, so the caller still has to release the one it holds. Null, or a
// name that already has a tool, gives -1. A non-zero code from the tool's Init does not stop it
// from being added; it is logged unless it is 1007.
int HMToolManager::AddTool(KTZToolCtrlrBase* tool, KTZPreviewerToolName name) {
  if (!tool || entryFor(name)) return -1;
  const int code = tool->Init(fCursorChanger, fHost, fViewController);
  if (code != 0 && code != 1007)
    qWarning().noquote() << "Event (" << code << ") on line" << __LINE__ << "of HMToolManager.cpp";
  tool->AddRef();
  tool->SetName(name);
  fTools.push_back({name, 0, tool});
  // The parts of a composite tool are filed as entries with a reference each, so they are found,
  // shown and removed by their own names like other tools.
  for (int i = 0; i < tool->NumCompositeTools(); ++i) {
    KTZToolCtrlrBase* part = tool->GetCompositeToolController(i);
    if (!part || entryFor(part->Name())) continue;
    part->AddRef();
    part->SetName(tool->GetCompositeToolName(i));
    fTools.push_back({part->Name(), 0, part});
  }
  return 0;
}

// The current name is cleared even when the list has no such entry. The result is -1 in that case.
int HMToolManager::RemoveTool(KTZPreviewerToolName name) {
  if (name == fCurrent) fCurrent = kKTZPreviewerToolUnknown;
  auto found = std::find_if(fTools.begin(), fTools.end(),
                            [name](const _HMPreviewerToolNameEntry& e) { return e.name == name; });
  if (found == fTools.end()) return -1;
  KTZToolCtrlrBase* tool = found->tool;
  // Out of the list before its release, since that may destroy the tool.
  fTools.erase(found);
  if (tool) tool->Release();
  return 0;
}

// The tools listed stay for the manager's life unless all are removed or RemoveTool is called
// directly; for them the answer is -1 and nothing happens.
int HMToolManager::ReleaseToolInstance(KTZPreviewerToolName name) {
  switch (name) {
    case kKTZPreviewerToolBlurBrush2:
    case kKTZPreviewerToolChiselBrush2:
    case kKTZPreviewerToolCrop2:
    case kKTZPreviewerToolFace2:
    case kKTZPreviewerToolKeystone2:
    case kKTZPreviewerToolLevel2:
    case kKTZPreviewerToolMove2:
    case kKTZPreviewerToolPan2:
    case kKTZPreviewerToolDovraEraser2:
    case kKTZPreviewerToolTransform2:
    case kKTZPreviewerToolGrid:
    case kKTZPreviewerToolChiselBrush:
    case kKTZPreviewerToolPanZoom:
    case kKTZPreviewerToolQuickMask2:
      return -1;
    default:
      return RemoveTool(name);
  }
}

// Makes the tool on first request, so even a question such as IsToolEnabled may create one. The
// pointer returned is borrowed: the list holds the reference, and it lasts until the tool is
// removed.
KTZToolCtrlrBase* HMToolManager::GetTool(KTZPreviewerToolName name) {
  if (name == kKTZPreviewerToolUnknown) return nullptr;
  if (_HMPreviewerToolNameEntry* entry = entryFor(name)) return entry->tool;
  KTZToolCtrlrBase* tool = CreateToolInstance(name);
  if (!tool) return nullptr;
  const int code = AddTool(tool, name);
  if (code != 0) {
    qWarning().noquote() << "Event (" << code << ") on line" << __LINE__ << "of HMToolManager.cpp";
    tool->Release();
    ReleaseToolInstance(name);
    return nullptr;
  }
  tool->Release();  // the entry keeps its own
  return tool;
}

// While the space bar lends the hand this is the pan tool; the tool it was lent from is in
// fPrevious.
KTZToolCtrlrBase* HMToolManager::CurrentTool() { return GetTool(fCurrent); }

HMPanZoomToolCtrlr* HMToolManager::panZoomTool() {
  return qobject_cast<HMPanZoomToolCtrlr*>(GetTool(kKTZPreviewerToolPanZoom));
}

bool HMToolManager::IsToolEnabled(KTZPreviewerToolName name) {
  KTZToolCtrlrBase* tool = GetTool(name);
  return tool && tool->IsEnabled();
}

bool HMToolManager::IsToolVisible(KTZPreviewerToolName name) {
  KTZToolCtrlrBase* tool = GetTool(name);
  return tool && tool->IsVisible();
}

// Exclusive: turning one tool on turns all others off. With `on` false, or with a name not in the
// list such as Unknown, every tool is turned off.
void HMToolManager::SetToolEnabled(KTZPreviewerToolName name, bool on) {
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.tool) entry.tool->SetEnabled(on && entry.name == name);
}

void HMToolManager::SetToolVisible(KTZPreviewerToolName name, bool on) {
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.tool) entry.tool->SetVisible(on && entry.name == name);
}

// Swaps the option bars, then shows the new tool if the pointer is over the preview or the tool is
// one of ShownWherever. kKTZToolManagerNoOrdering leaves the bars alone, which the space bar uses
// so that the lending tool's bar stays in place.
void HMToolManager::SetCurrentTool(KTZPreviewerToolName name, uint32_t flags) {
  KTZToolCtrlrBase* tool = GetTool(name);
  KTZToolCtrlrBase* current = CurrentTool();
  // While the hand is lent even the same name must go on, because a request for the pan tool
  // itself has to be noted in fPrevious below.
  if (tool == current && name == fCurrent && !fSpacePan) return;
  if (!(flags & kKTZToolManagerNoOrdering)) {
    if (fSpacePan && fPrevious != kKTZPreviewerToolUnknown) {
      // The hand stays while the space bar is held; the tool asked for comes at its release.
      fPrevious = name;
      return;
    }
    if (current) current->OrderOut();
    if (tool) tool->OrderIn();
  }
  fCurrent = name;
  QVCoreView* view = fViewController ? fViewController->view() : nullptr;
  // The pointer may already be over the preview without an enter event having come, so its
  // position is asked for. This only ever sets the flag; leaving clears it.
  if (!fPointerInside && view) fPointerInside = view->rect().contains(view->mapFromGlobal(QCursor::pos()));
  const bool show = ShownWherever(name) || fPointerInside;
  SetToolEnabled(name, show);
  SetToolVisible(name, show);
  if (show && view) {
    view->simulateMouseMove();
    if (name != kKTZPreviewerToolUnknown) view->update();
    // The text tool is the exception: the keyboard focus stays where it is.
    if (name != kKTZPreviewerToolText) view->setFocus(Qt::OtherFocusReason);
  }
  if (fViewController) fViewController->setTabletEventsEnabled(!TakesNoTablet(name));
  if (tool)
    tool->UpdateCursor();
  else if (fCursorChanger)
    fCursorChanger->setArrowCursor();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: current ") + HMToolZoomTrace::codeText(name) +
                                         (show ? QStringLiteral(" shown") : QStringLiteral(" hidden")));
}

void HMToolManager::ResetAllTools() {
  ++resetAllCount;
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.tool) entry.tool->ResetState2(true);
}

void HMToolManager::DisableAllTools() {
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.tool) entry.tool->SetEnabled(false);
}

void HMToolManager::HideAllTools() {
  for (_HMPreviewerToolNameEntry& entry : fTools)
    if (entry.tool) entry.tool->SetVisible(false);
}

// The observer runs first, while the list is still whole. The pan and zoom tool keeps its entry
// and its reference; the wheel works through it whatever tool is current.
void HMToolManager::RemoveAllTools() {
  if (observer()) observer()(this);
  std::vector<_HMPreviewerToolNameEntry> kept;
  for (_HMPreviewerToolNameEntry& entry : fTools) {
    if (entry.name == kKTZPreviewerToolPanZoom)
      kept.push_back(entry);
    else if (entry.tool)
      entry.tool->Release();
  }
  fTools.swap(kept);
  fCurrent = fPrevious = kKTZPreviewerToolUnknown;
}

// These four use Qt's string form of connect, so a misspelt or renamed signal or slot still
// compiles and only shows as false at run time.
bool HMToolManager::ConnectSignal(const char* signal, const QObject* receiver, const char* slot) {
  return bool(connect(this, signal, receiver, slot));
}

bool HMToolManager::DisconnectSignal(const char* signal, const QObject* receiver, const char* slot) {
  return disconnect(this, signal, receiver, slot);
}

bool HMToolManager::ConnectSlot(const QObject* sender, const char* signal, const char* slot) {
  return bool(connect(sender, signal, this, slot));
}

bool HMToolManager::DisconnectSlot(const QObject* sender, const char* signal, const char* slot) {
  return disconnect(sender, signal, this, slot);
}

// A magnification of 0 means fit to the view, so the factor that fit amounts to is worked out
// instead. Without a preview the result is 0.
float HMToolManager::currentZoom() const {
  if (!fViewController) return 0.0f;
  const float m = fViewController->magnification();
  return m != 0 ? m : fViewController->calcFitMag();
}

QVPreviewZoomStop HMToolManager::zoomStopFromMag(float magnification) const {
  return HMToolZoomTrace::stopFromMag(fViewController, magnification);
}

void HMToolManager::targetLayerSmartStateChanged(bool smart) {
  if (KTZToolCtrlrBase* tool = CurrentTool()) tool->targetLayerSmartStateChanged(smart);
}

// Inactive passes Unknown, which matches no entry, so both calls switch every tool off.
void HMToolManager::OnPreviewWidgetChanged(QEvent* event, bool active) {
  (void)event;
  const KTZPreviewerToolName name = active ? fCurrent : kKTZPreviewerToolUnknown;
  SetToolEnabled(name, true);
  SetToolVisible(name, true);
}

void HMToolManager::OnPreviewWidgetMousePressEvent(QMouseEvent* event) {
  (void)event;
  fMouseDown = true;
}

void HMToolManager::OnPreviewWidgetMouseReleaseEvent(QMouseEvent* event) {
  (void)event;
  fMouseDown = false;
}

// Makes up for an enter event that did not come: the first move inside the view shows the tool and
// sets the flag, after which moves return at once.
void HMToolManager::OnPreviewWidgetMouseMoveEvent(QMouseEvent* event) {
  if (fPointerInside || fSpacePan) return;
  KTZToolCtrlrBase* tool = CurrentTool();
  QVCoreView* view = fViewController ? fViewController->view() : nullptr;
  if (!tool || !view || !tool->ShouldShowOnEnter() || (tool->IsVisible() && tool->IsEnabled())) return;
  if (!view->geometry().contains(event->position().toPoint())) return;
  tool->SetEnabled(true);
  tool->SetVisible(true);
  view->simulateMouseMove();
  fPointerInside = true;
}

void HMToolManager::OnPreviewWidgetEnterEvent(QEvent* event) {
  (void)event;
  // Set before the checks, so it stays right while the hand is lent and no tool is shown here.
  fPointerInside = true;
  KTZToolCtrlrBase* tool = CurrentTool();
  if (!tool || fSpacePan || !tool->ShouldShowOnEnter() || (tool->IsEnabled() && tool->IsVisible())) return;
  tool->SetEnabled(true);
  tool->SetVisible(true);
  if (QVCoreView* view = fViewController ? fViewController->view() : nullptr) view->simulateMouseMove();
}

void HMToolManager::OnPreviewWidgetLeaveEvent(QEvent* event) {
  (void)event;
  fPointerInside = false;
  KTZToolCtrlrBase* tool = CurrentTool();
  if (!tool || fSpacePan || !tool->ShouldHideOnLeave() || !(tool->IsEnabled() || tool->IsVisible())) return;
  // Only hidden, not disabled. The enter handler therefore asks for both states before it decides
  // that nothing is to be done.
  tool->SetVisible(false);
  if (QVCoreView* view = fViewController ? fViewController->view() : nullptr) view->simulateMouseMove();
}

// Lends the hand for as long as the space bar is down. With a held key repeated as release and
// press, a release starts the 30 ms wait and a press 5 ms later stops it, so the hand never
// flickers back.
void HMToolManager::OnPreviewWidgetKeyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space) return;
  // A press right after the release is the key held down, repeated as a release and a press.
  if (fSpacePan && fSpaceReleaseTimer && fSpaceReleaseTimer->isActive()) {
    fSpaceReleaseTimer->stop();
    return;
  }
  // A pressed mouse button blocks the hand, so a stroke or drag under way keeps its tool.
  if (event->isAutoRepeat() || fMouseDown || fSpacePan) return;
  KTZToolCtrlrBase* tool = CurrentTool();
  if (!tool || !tool->SupportsPan()) return;
  fSpacePan = true;
  // Saved before SetCurrentTool overwrites fCurrent. A tool asked for during the hold replaces it
  // and is the one that comes back.
  fPrevious = fCurrent;
  SetCurrentTool(kKTZPreviewerToolPan2, kKTZToolManagerNoOrdering);
  if (QVCoreView* view = fViewController ? fViewController->view() : nullptr) view->simulateMouseMove();
}

void HMToolManager::OnPreviewWidgetKeyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space || event->isAutoRepeat() || !fSpacePan) return;
  // The current tool is the lent pan tool by now, so this asks the hand and not the tool it was
  // lent from.
  KTZToolCtrlrBase* tool = CurrentTool();
  if (!tool || !tool->SupportsPan()) return;
  // Some X servers repeat a held key as a release and a press, neither marked as a repeat: the
  // hand goes back only when no press follows at once.
  if (!fSpaceReleaseTimer) {
    fSpaceReleaseTimer = new QTimer(this);
    fSpaceReleaseTimer->setSingleShot(true);
    fSpaceReleaseTimer->setInterval(kSpaceReleaseMs);
    connect(fSpaceReleaseTimer, &QTimer::timeout, this, &HMToolManager::endSpacePan);
  }
  fSpaceReleaseTimer->start();
}

// The flag goes first: with it still set, SetCurrentTool would not treat an unchanged tool as
// nothing to do. The signal goes last, so its receivers find the tool back and fPrevious cleared.
void HMToolManager::endSpacePan() {
  if (!fSpacePan) return;
  fSpacePan = false;
  SetCurrentTool(fPrevious, kKTZToolManagerNoOrdering);
  if (fViewController && fViewController->view()) {
    fViewController->view()->simulateMouseMove();
    fViewController->panDidEnd(false);
  }
  fPrevious = kKTZPreviewerToolUnknown;
  emit spacePanEndedSignal();
}

// Sees the application's events before their receivers do; returning true keeps them from going
// further.
bool HMToolManager::eventFilter(QObject* watched, QEvent* event) {
  // While the hand is lent every key release goes to the release handler, wherever the focus.
  if (fSpacePan && event->type() == QEvent::KeyRelease) {
    OnPreviewWidgetKeyReleaseEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  // ... and the space bar's presses are the hand's too (a focused button would take them).
  if (fSpacePan && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    OnPreviewWidgetKeyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  // With the pointer over the preview the space bar lends the hand even while the keyboard's
  // focus is elsewhere (a tool button just clicked), unless that is a field being typed in.
  if (event->type() == QEvent::KeyPress && fPointerInside && !fSpacePan) {
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focus = QApplication::focusWidget();
    QVCoreView* view = fViewController ? fViewController->view() : nullptr;
    // The filter can meet one key press at several objects, such as the window and then the
    // widget, so only its delivery to the focused widget counts. Widgets taking text input have
    // WA_InputMethodEnabled set and keep their spaces.
    if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && focus && watched == focus && view && focus != view &&
        view->isVisible() && !focus->testAttribute(Qt::WA_InputMethodEnabled)) {
      OnPreviewWidgetKeyPressEvent(key);
      // Swallowed only if the hand was really lent. When the tool does not support panning or a
      // button is down, the focused widget gets its press.
      if (fSpacePan) return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void HMToolManager::OnPreviewWidgetWheelEvent(QWheelEvent* event) {
  const int option = int(HMSettings::sharedInstance()->scrollingControlsOption());
  const QPoint angle = event->angleDelta();
  // The vertical delta decides; the horizontal one is used only when there is no vertical.
  const int d = angle.y() != 0 ? angle.y() : angle.x();
  switch (option) {
    case 1:
      wheelZoom(event);
      break;
    case 2:
      wheelPan(event);
      break;
    case 3:
      if (d > 0)
        emit incrementBrushSizeSignal();
      else
        emit decrementBrushSizeSignal();
      break;
    default:
      break;
  }
}

// The first step of a turn of the wheel hides the current tool, further steps keep restarting the
// timer, and onScrollWheelZoomDone brings the tool back once the wheel has rested.
void HMToolManager::wheelZoom(QWheelEvent* event) {
  // Whatever the delta, the magnification stays within 0.02 ... 4.
  const int dy = event->angleDelta().y();
  const Qt::ScrollPhase phase = event->phase();
  if (dy == 0 || phase == Qt::ScrollBegin || phase == Qt::ScrollEnd || phase == Qt::ScrollMomentum) return;
  const float m = currentZoom();
  float n = m;
  if (event->source() == Qt::MouseEventSynthesizedBySystem) {
    // Events made by the system get a fixed step whatever their delta: 0.6 goes to 0.8, and 0.4 to
    // 0.5.
    const float step = m >= 0.5f ? 0.2f : 0.1f;
    n = m + (dy > 0 ? step : -step);
  } else {
    // A usual notch of 120 gives 15, hence 0.075: from 1.0 to 1.075. The division is between
    // integers, so a delta under 8 changes nothing and ends at the comparison below.
    n = m + float(dy / 8) * 0.5f / 100.0f;
  }
  n = std::clamp(n, 0.02f, 4.0f);
  // At a limit the step has no effect, so the tool is not hidden for it and the timer not
  // restarted.
  if (n == currentZoom()) return;
  if (!fWheelZoomTimer) {
    fWheelZoomTimer = new QTimer(this);
    fWheelZoomTimer->setObjectName(QStringLiteral("mScrollWheelZoomTimer"));
    fWheelZoomTimer->setSingleShot(true);
    fWheelZoomTimer->setInterval(kWheelTimerMs);
    connect(fWheelZoomTimer, &QTimer::timeout, this, &HMToolManager::onScrollWheelZoomDone);
  }
  fWheelZoomTimer->start();
  if (!fWheelZoomActive) {
    fWheelZoomActive = true;
    if (KTZToolCtrlrBase* tool = CurrentTool()) {
      tool->SetVisible(false);
      tool->SetEnabled(false);
    }
  }
  // With the crop tool current the wheel does not change the magnification.
  if (fCurrent == kKTZPreviewerToolCrop2) return;
  if (HMPanZoomToolCtrlr* panZoom = panZoomTool()) {
    panZoom->ZoomToMagAnimate(n, false);
    panZoom->UpdateCursor();
  }
}

// Pans along one axis per event, the vertical first: a delta of (30, -120) moves by (0, -120). The
// restarted timer makes a run of steps end in a single panDidEnd.
void HMToolManager::wheelPan(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  if (HMPanZoomToolCtrlr* panZoom = panZoomTool())
    panZoom->PanAmountChangedSlot(angle.y() != 0 ? QPoint(0, angle.y()) : QPoint(angle.x(), 0));
  if (!fWheelPanTimer) {
    fWheelPanTimer = new QTimer(this);
    fWheelPanTimer->setObjectName(QStringLiteral("mScrollWheelPanTimer"));
    fWheelPanTimer->setSingleShot(true);
    fWheelPanTimer->setInterval(kWheelTimerMs);
    connect(fWheelPanTimer, &QTimer::timeout, this, &HMToolManager::onScrollWheelPanDone);
  }
  fWheelPanTimer->start();
}

// Undoes the hiding done by wheelZoom and reports the end of the zoom once for the whole run.
void HMToolManager::onScrollWheelZoomDone() {
  fWheelZoomActive = false;
  if (KTZToolCtrlrBase* tool = CurrentTool()) {
    tool->SetEnabled(true);
    tool->SetVisible(true);
    tool->UpdateCursor();
  }
  if (fViewController && fViewController->view()) {
    fViewController->view()->simulateMouseMove();
    fViewController->zoomDidEnd(false);
  }
}

void HMToolManager::onScrollWheelPanDone() {
  if (fViewController) fViewController->panDidEnd(false);
}

// Acts only from idle, so calls do not nest: one StopBusyWaitCursor ends however many starts.
// Under 1 ms the cursor shows at once, otherwise after the delay if nothing has stopped it.
void HMToolManager::StartBusyWaitCursor(int ms) {
  if (fBusyState != kBusyIdle) return;
  if (ms < 1) {
    fBusyState = kBusyShown;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
      fCursorOverridden = true;
    }
    return;
  }
  fBusyState = kBusyWaiting;
  // Queued, so the delay is started from the event loop of the manager's own thread. The slot is
  // found by its name at run time; renaming it needs this string changed too.
  QMetaObject::invokeMethod(this, "OnBusyWaitStart", Qt::QueuedConnection, Q_ARG(int, ms));
}

void HMToolManager::OnBusyWaitStart(int ms) { QTimer::singleShot(ms, this, &HMToolManager::OnBusyWaitTimeout); }

void HMToolManager::OnBusyWaitTimeout() {
  // A stop during the delay has set the state to idle, and the timeout then does nothing.
  if (fBusyState != kBusyWaiting && fBusyState != kBusyLocked) return;
  if (fBusyState == kBusyWaiting)
    fBusyState = kBusyShown;
  else
    fBusySavedState = kBusyShown;
  // This happens under a lock as well. The saved state then says shown, so a stop after unlocking
  // takes the cursor down.
  if (!fCursorOverridden && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    fCursorOverridden = true;
  }
}

// From waiting it is enough to go idle, as no cursor is up yet. In the locked state neither branch
// applies and the call has no effect.
void HMToolManager::StopBusyWaitCursor() {
  if (fBusyState == kBusyShown) {
    fBusyState = kBusyIdle;
    if (fCursorOverridden) QGuiApplication::restoreOverrideCursor();
    fCursorOverridden = false;
  } else if (fBusyState == kBusyWaiting) {
    fBusyState = kBusyIdle;
  }
}

// Puts the state aside so that starts and stops are ignored until it is unlocked. Locked while
// waiting, with the delay running out meanwhile, it unlocks to shown and the next stop restores
// the cursor. A second lock does not overwrite the saved state.
void HMToolManager::SetBusyWaitCursorLocked(bool locked) {
  if (locked && fBusyState != kBusyLocked) {
    fBusySavedState = fBusyState;
    fBusyState = kBusyLocked;
  } else if (!locked && fBusyState == kBusyLocked) {
    fBusyState = fBusySavedState;
    fBusySavedState = 0;
  }
}

// Goes through the list itself and not through GetTool, so dumping creates no tools.
void HMToolManager::DumpTools() {
  qInfo().noquote() << "HMToolManager::DumpTools> ----------------------------->";
  for (const _HMPreviewerToolNameEntry& entry : fTools)
    qInfo().noquote() << QStringLiteral("HMToolManager::DumpTools> visible:%1 enabled:%2 name:%3 ctrlr:%4")
                             .arg(entry.tool && entry.tool->IsVisible() ? "YES" : "NO")
                             .arg(entry.tool && entry.tool->IsEnabled() ? "YES" : "NO")
                             .arg(toolNameToString(entry.name))
                             .arg(quintptr(entry.tool), 0, 16);
  qInfo().noquote() << "HMToolManager::DumpTools> <-----------------------------";
}
