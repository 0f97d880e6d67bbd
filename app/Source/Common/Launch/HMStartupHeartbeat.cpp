// The start-up trace's heartbeat timer.
#include "HMStartupHeartbeat.h"

#include <QTimer>

#include "HMUtils.h"

namespace {
constexpr int kHeartbeatIntervalMs = 10;
constexpr qint64 kHeartbeatAfterLaunchMs = 1000;
const QString kHeartbeatLaunchEnd = QStringLiteral("HMApplication did finish launching end>");
}  // namespace

HMStartupHeartbeat::HMStartupHeartbeat(QObject* parent) : QObject(parent) {
  if (!HMUtils::startupTraceEnabled()) return;
  fClock.start();
  fPreviousBreadcrumb = HMUtils::lastStartupBreadcrumb();
  fTimer = new QTimer(this);
  fTimer->setTimerType(Qt::PreciseTimer);
  connect(fTimer, &QTimer::timeout, this, &HMStartupHeartbeat::OnTick);
  fTimer->start(kHeartbeatIntervalMs);
}

HMStartupHeartbeat::~HMStartupHeartbeat() = default;

void HMStartupHeartbeat::markLaunchEnd() {
  if (fTimer && fLaunchEndMs < 0) fLaunchEndMs = fClock.elapsed();
}

void HMStartupHeartbeat::OnTick() {
  const qint64 now = fClock.elapsed();
  const qint64 gap = now - fLastTickMs;
  fLastTickMs = now;
  // The step that ran during the gap is the one announced before this tick's breadcrumb changed.
  const QString breadcrumb = HMUtils::lastStartupBreadcrumb();
  if (gap > fLargestGapMs) {
    fLargestGapMs = gap;
    fGapBreadcrumb = fPreviousBreadcrumb;
    fGapEndBreadcrumb = breadcrumb;
  }
  fPreviousBreadcrumb = breadcrumb;
  if (fLaunchEndMs < 0) {
    if (breadcrumb == kHeartbeatLaunchEnd) fLaunchEndMs = now;
    return;
  }
  if (now - fLaunchEndMs < kHeartbeatAfterLaunchMs) return;
  fTimer->stop();
  // The lines named are written with underscores for spaces: a search for a line must never find
  // the stall line that names it instead of the line itself.
  const auto named = [](QString line) { return line.replace(QLatin1Char(' '), QLatin1Char('_')); };
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("stall %1 after %2 until %3")
                                           .arg(fLargestGapMs)
                                           .arg(named(fGapBreadcrumb), named(fGapEndBreadcrumb)));
}
