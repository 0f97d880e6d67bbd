// The main thread's steps and events, timed for the navigation trace's longest gap.
#include "BRMainThreadSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace {
// BRTraceStep objects bracket named steps with begin() and end(), while an application event
// filter times the gaps between event deliveries; take() hands out the longest of each and starts
// over. The frames and worst times have no lock, so a step off the main thread, or before the
// application exists, is not timed.
bool BRStepsOnMainThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

QString BRMainThreadSteps::Cause::text() const {
  QString text = step.isEmpty() ? QStringLiteral("no named step") : QStringLiteral("step %1 %2 ms").arg(step).arg(stepMs);
  if (!event.isEmpty()) text += QStringLiteral(", event %1 %2 ms").arg(event).arg(eventMs);
  return text;
}

BRMainThreadSteps* BRMainThreadSteps::instance() {
  Q_ASSERT(BRStepsOnMainThread());
  static BRMainThreadSteps* steps = new BRMainThreadSteps();
  return steps;
}

// Calling it again while running only drops the worst times so far; no second filter is installed.
void BRMainThreadSteps::start() {
  if (!mClock.isValid()) mClock.start();
  take();
  if (mRunning || !QCoreApplication::instance()) return;
  mRunning = true;
  QCoreApplication::instance()->installEventFilter(this);
}

void BRMainThreadSteps::stop() {
  if (!mRunning) return;
  mRunning = false;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  mFrames.clear();
  mEventStartNs = -1;
}

BRMainThreadSteps::Cause BRMainThreadSteps::take() {
  // The event under way counts up to now.
  if (mEventStartNs >= 0 && mClock.isValid()) {
    const qint64 now = mClock.nsecsElapsed();
    if (now - mEventStartNs > mWorstEventNs) {
      mWorstEventNs = now - mEventStartNs;
      mWorst.event = QStringLiteral("%1 %2").arg(QLatin1String(mEventClass ? mEventClass : "?")).arg(mEventType);
    }
    // The rest of the event counts towards the next take(): called 50 ms into an event it sees 50,
    // and 20 ms later only 20.
    mEventStartNs = now;
  }
  Cause cause = mWorst;
  cause.stepMs = mWorstStepNs / 1000000;
  cause.eventMs = mWorstEventNs / 1000000;
  mWorst = Cause();
  mWorstStepNs = 0;
  mWorstEventNs = 0;
  return cause;
}

void BRMainThreadSteps::begin(const char* name) { mFrames.push_back({name, mClock.nsecsElapsed(), 0}); }

void BRMainThreadSteps::end() {
  if (mFrames.empty()) return;
  const Frame frame = mFrames.back();
  mFrames.pop_back();
  const qint64 spent = mClock.nsecsElapsed() - frame.startNs;
  // The outer frame is charged the inner step's whole time, so that its own time leaves it out: a
  // 100 ms step holding one of 70 ms counts as 30, and the worst is "outer > inner" at 70.
  if (!mFrames.empty()) mFrames.back().innerNs += spent;
  const qint64 own = spent - frame.innerNs;
  if (own <= mWorstStepNs) return;
  mWorstStepNs = own;
  QString path;
  for (const Frame& outer : mFrames) path += QLatin1String(outer.name) + QStringLiteral(" > ");
  mWorst.step = path + QLatin1String(frame.name);
}

bool BRMainThreadSteps::eventFilter(QObject* watched, QEvent* event) {
  // An event's time runs from its delivery to the next one's (what it ran in between, nested
  // deliveries apart).
  if (mRunning && QThread::currentThread() == thread()) {
    const qint64 now = mClock.nsecsElapsed();
    if (mEventStartNs >= 0 && now - mEventStartNs > mWorstEventNs) {
      mWorstEventNs = now - mEventStartNs;
      mWorst.event = QStringLiteral("%1 %2").arg(QLatin1String(mEventClass ? mEventClass : "?")).arg(mEventType);
    }
    mEventStartNs = now;
    mEventClass = watched ? watched->metaObject()->className() : nullptr;
    mEventType = int(event->type());
  }
  // The base class returns false, so timing an event does not keep it from its receiver.
  return QObject::eventFilter(watched, event);
}

BRTraceStep::BRTraceStep(const char* name) {
  if (!BRStepsOnMainThread()) return;
  BRMainThreadSteps* steps = BRMainThreadSteps::instance();
  if (!steps->running()) return;
  steps->begin(name);
  // Set only after begin(), so the destructor of a step made while timing was off does not pop
  // another step's frame.
  mTimed = true;
}

BRTraceStep::~BRTraceStep() {
  if (mTimed) BRMainThreadSteps::instance()->end();
}
