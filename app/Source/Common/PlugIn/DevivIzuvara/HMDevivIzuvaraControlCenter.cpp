// The sync status button's four states and the control-centre panel's refreshes.
#include "HMDevivIzuvaraControlCenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QWidget>

#include <cmath>

#include "HMPlaceTrace.h"
#include "HMSyncControlCenterDlg.h"
#include "HMUtils.h"
#include "QVWidgets.h"
#include "QVWidgetsStyle.h"

namespace {

// Turns the sync service's reports into a button state and the contents of a panel. Reports may
// come from other threads, so their data is kept under mutexes or in atomics, and work on the
// button is queued to this object's own thread. A new state restarts a single-shot timer and is
// painted when that runs out, which keeps brief changes off the button. The panel is filled from
// the stored report and notice when it opens and then by a repeating timer.
std::atomic<int> gLiveControlCentres{0};
constexpr int kButtonSettleMs = 1200;
constexpr int kPanelRefreshMs = 1000;

QString CentreName() { return QString::fromUtf8(QVDevivIzuvara::kMarketingName); }

}  // namespace

HMDevivIzuvaraControlCenter::HMDevivIzuvaraControlCenter() {
  ++gLiveControlCentres;
  const QString image = QStringLiteral(":/QVWidgets/ToolButtons/SyncStatusGray.png");
  fImages[kDisabled] = QVWidgetsLoadIcon(image, QColor(0x8a, 0x8a, 0x8a), QColor(), QVWidgetsDisabledColor());
  fImages[kUpToDate] = QVWidgetsLoadIcon(image, QColor(0x43, 0x8d, 0x00), QColor(), QVWidgetsDisabledColor());
  fImages[kWorking] = QVWidgetsLoadIcon(image, QColor(0x2f, 0xb8, 0xc8), QColor(), QVWidgetsDisabledColor());
  fImages[kError] = QVWidgetsLoadIcon(image, QColor(0xe3, 0x3e, 0x54), QColor(), QVWidgetsDisabledColor());
  fButtonTimer.setSingleShot(true);
  fButtonTimer.setInterval(kButtonSettleMs);
  connect(&fButtonTimer, &QTimer::timeout, this, &HMDevivIzuvaraControlCenter::onToolButtonTimeout);
  fStatusTimer.setInterval(kPanelRefreshMs);
  connect(&fStatusTimer, &QTimer::timeout, this, &HMDevivIzuvaraControlCenter::onStatusUpdate);
  // Queued, so the slot runs from the event loop of this object's thread, whichever thread emitted
  // the signal.
  connect(this, &HMDevivIzuvaraControlCenter::changeToolButtonStatusSignal, this,
          &HMDevivIzuvaraControlCenter::onChangeToolButtonStatus, Qt::QueuedConnection);
}

HMDevivIzuvaraControlCenter::~HMDevivIzuvaraControlCenter() {
  QVDevivIzuvara::sharedInstance()->unsetControlCenter(this);
  // Paints a state still waiting for the timer, which will not fire again.
  applyButtonStatus();
  fToolButton = nullptr;
  disconnect();
  --gLiveControlCentres;
}

int HMDevivIzuvaraControlCenter::liveCount() { return gLiveControlCentres.load(); }

void HMDevivIzuvaraControlCenter::setToolButton(QWidget* button) {
  // The button keeps its own look until a state has held.
  fToolButton = button;
  // Matches none of the four states, so it reads as nothing shown yet.
  fShownStatus = -1;
}

HMDevivIzuvaraControlCenter::ToolButtonStatus HMDevivIzuvaraControlCenter::stateFor(const _Status& s) {
  if (!s.enabled) return kDisabled;
  // Use is rounded up to the next hundred, then held against nine tenths of the quota. With a
  // quota of 10000, a use of 8901 becomes 9000 and gives kError, while 8900 stays below. A quota
  // of 0 gives kError even with nothing used.
  const double roundedUsed = std::ceil(static_cast<double>(s.storageUsed) / 100.0) * 100.0;
  if (!s.online || s.loginFailed || !s.loggedIn || s.hasError || s.storageQuota < s.storageUsed ||
      roundedUsed >= 0.9 * static_cast<double>(s.storageQuota))
    return kError;
  return s.pendingCount > 0 ? kWorking : kUpToDate;
}

void HMDevivIzuvaraControlCenter::status(const _Status& status) {
  {
    // The lock covers the copy alone; onStatusUpdate takes the same one to read it.
    QMutexLocker lock(&fStatusLock);
    fStatus = status;
  }
  fReported = true;
  setSyncButtonStatus(stateFor(status));
  // The button offers the panel from the first report on, whatever state it shows.
  QMetaObject::invokeMethod(this, [this] {
    if (QWidget* button = fToolButton.data()) button->setEnabled(true);
  }, Qt::QueuedConnection);
}

void HMDevivIzuvaraControlCenter::message(const QString& text, int kind) {
  // An empty text leaves the earlier notice in place, while its kind can still turn the button to
  // error.
  if (!text.isEmpty()) setMessage(text);
  if (kind == kNoticeError && fButtonStatus.load() != kError) emit changeToolButtonStatusSignal(kError);
}

void HMDevivIzuvaraControlCenter::setSyncButtonStatus(ToolButtonStatus status) {
  if (status == fButtonStatus.load()) return;
  emit changeToolButtonStatusSignal(status);
}

void HMDevivIzuvaraControlCenter::setMessage(const QString& text) {
  QMutexLocker lock(&fMessageLock);
  fMessage = text;
}

QString HMDevivIzuvaraControlCenter::latestMessage() const {
  QMutexLocker lock(&fMessageLock);
  return fMessage;
}

void HMDevivIzuvaraControlCenter::onChangeToolButtonStatus(int status) {
  // The range check guards the later indexing of fImages and kTips. A repeat of the current state
  // returns here without restarting the timer.
  if (status < kDisabled || status > kError || status == fButtonStatus.load()) return;
  // A notice stays on the panel until the state next becomes something other than an error.
  if (status != kError) setMessage(QString());
  fButtonStatus.store(status);
  // Starting a running timer begins its wait again: changes at 0 and 800 ms are painted once, at
  // about 2000 ms, with the second state.
  fButtonTimer.start();
}

void HMDevivIzuvaraControlCenter::onToolButtonTimeout() { applyButtonStatus(); }

void HMDevivIzuvaraControlCenter::applyButtonStatus() {
  QWidget* button = fToolButton.data();
  if (!button) return;
  const int state = fButtonStatus.load();
  static const char* const kTips[] = {"%1 Disabled", "%1 Up to Date", "%1 is Working", "%1 Error"};
  // A widget that is no QAbstractButton gets the tool tip only.
  if (auto* tool = qobject_cast<QAbstractButton*>(button)) {
    tool->setIcon(fImages[state]);
    tool->setCheckable(false);
  }
  button->setToolTip(QCoreApplication::translate("HMDevivIzuvaraControlCenter", kTips[state]).arg(CentreName()));
  fShownStatus = state;
  if (HMUtils::startupTraceEnabled())
    HMPlaceTrace::now(button, QStringLiteral("sync: button %1").arg(state),
                      button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

HMSyncControlCenterDlg* HMDevivIzuvaraControlCenter::panel() const { return fPanel.data(); }

void HMDevivIzuvaraControlCenter::openControlCenter(QWidget* parent, const QPoint& anchor) {
  // The panel is kept between openings, so parent matters only when there is none yet or the last
  // one was destroyed.
  if (!fPanel) fPanel = new HMSyncControlCenterDlg(parent);
  ++fOpenCount;
  fOpenedAt = anchor;
  // Sized before the move, which needs the final height: an anchor y of 600 and a height of 250
  // put the top at 350.
  fPanel->adjustSize();
  fPanel->move(anchor.x(), anchor.y() - fPanel->height());
  onStatusUpdate();
  fPanel->show();
  fPanel->raise();
  fStatusTimer.start();
}

void HMDevivIzuvaraControlCenter::onStatusUpdate() {
  if (!fPanel) return;
  // Copied before fStatusLock is taken, so the two mutexes are not held together.
  const QString message = latestMessage();
  QMutexLocker lock(&fStatusLock);
  fPanel->setStatus(fStatus, message);
}
