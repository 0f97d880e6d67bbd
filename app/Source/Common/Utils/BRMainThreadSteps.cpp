// The main thread's steps and events, timed for the navigation trace's longest gap.
#include "BRMainThreadSteps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Splits the main thread's time between named steps and delivered events, and reports what took
// the most since the last take. While running, eventFilter closes the previous event and opens the
// next at each delivery, and begin and end keep a stack of steps that pauses the event clock until
// the outermost step ends. take turns the running maxima into a Cause and clears them, so each
// report covers only its own window. The state has no lock, so the calls must stay on the main
// thread.
bool BRStepsOnMainThread() {
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
}  // namespace

QString BRMainThreadSteps::Cause::text() const {
  // Reads for example "step open > list 30 ms, event QWidget 12 14 ms, most in all 40 events of
  // type 12 90 ms"; parts with nothing to tell are left out, except the step.
  QString text =
      step.isEmpty() ? QStringLiteral("no named step") : QStringLiteral("step %1 %2 ms").arg(step).arg(stepMs);
  if (!event.isEmpty()) text += QStringLiteral(", event %1 %2 ms").arg(event).arg(eventMs);
  if (!busiest.isEmpty())
    text += QStringLiteral(", most in all %1 events of %2 %3 ms").arg(busiestCount).arg(busiest).arg(busiestMs);
  if (!next.isEmpty()) text += QStringLiteral(", then ") + next.join(QStringLiteral(", "));
  return text;
}

BRMainThreadSteps* BRMainThreadSteps::instance() {
  Q_ASSERT(BRStepsOnMainThread());
  // Never deleted, so a step that ends late in the shutdown still finds it.
  static BRMainThreadSteps* steps = new BRMainThreadSteps();
  return steps;
}

void BRMainThreadSteps::start() {
  // The clock is started once and runs on through stop, so times from separate runs share one
  // scale.
  if (!mClock.isValid()) mClock.start();
  // The result is dropped: this only empties the window, even when the watcher already runs.
  take();
  if (mRunning || !QCoreApplication::instance()) return;
  mRunning = true;
  QCoreApplication::instance()->installEventFilter(this);
}

void BRMainThreadSteps::stop() {
  if (!mRunning) return;
  mRunning = false;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  // A step still open here finds no frame when it ends, and end returns at once.
  mFrames.clear();
  mKinds.clear();
  // Without this the pause until the next start would be charged to the last event.
  mEventMarkNs = -1;
  mEventNs = 0;
}

void BRMainThreadSteps::chargeEvent(qint64 now) {
  if (mEventMarkNs < 0) return;
  mEventNs += now - mEventMarkNs;
  mEventMarkNs = now;
}

void BRMainThreadSteps::closeEvent() {
  // The count is raised at delivery only, so the rest of an event that take cut adds time here but
  // no count.
  if (mEventNs > 0) mKinds[mEventType].ns += mEventNs;
  if (mEventNs > mWorstEventNs) {
    mWorstEventNs = mEventNs;
    mWorst.event = QStringLiteral("%1 %2").arg(QLatin1String(mEventClass ? mEventClass : "?")).arg(mEventType);
  }
  mEventNs = 0;
}

BRMainThreadSteps::Cause BRMainThreadSteps::take() {
  // The event under way counts up to now (and goes on in the next window).
  if (mClock.isValid()) chargeEvent(mClock.nsecsElapsed());
  closeEvent();
  Cause cause = mWorst;
  // Whole milliseconds, rounded down: 1,999,999 ns gives 1.
  cause.stepMs = mWorstStepNs / 1000000;
  cause.eventMs = mWorstEventNs / 1000000;
  std::vector<std::pair<int, Kind>> kinds(mKinds.cbegin(), mKinds.cend());
  std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second.ns > b.second.ns; });
  for (size_t i = 0; i < kinds.size() && i < 3; ++i) {
    const auto& [id, kind] = kinds[i];
    if (kind.ns <= 0) break;
    if (i == 0) {
      cause.busiest = QStringLiteral("type %1").arg(id);
      cause.busiestCount = kind.count;
      cause.busiestMs = kind.ns / 1000000;
    } else {
      cause.next << QStringLiteral("%1 events of type %2 %3 ms").arg(kind.count).arg(id).arg(kind.ns / 1000000);
    }
  }
  mKinds.clear();
  mWorst = Cause();
  mWorstStepNs = 0;
  mWorstEventNs = 0;
  return cause;
}

void BRMainThreadSteps::begin(const char* name) {
  const qint64 now = mClock.nsecsElapsed();
  // The event that called the step stops counting while the step runs.
  if (mFrames.empty()) {
    chargeEvent(now);
    mEventMarkNs = -1;
  }
  // Only the pointer is kept, so the name must outlive the step.
  mFrames.push_back({name, now, 0});
}

void BRMainThreadSteps::end() {
  if (mFrames.empty()) return;
  const Frame frame = mFrames.back();
  mFrames.pop_back();
  const qint64 now = mClock.nsecsElapsed();
  const qint64 spent = now - frame.startNs;
  if (!mFrames.empty())
    mFrames.back().innerNs += spent;
  else
    mEventMarkNs = now;
  const qint64 own = spent - frame.innerNs;
  if (own <= mWorstStepNs) return;
  mWorstStepNs = own;
  QString path;
  for (const Frame& outer : mFrames) path += QLatin1String(outer.name) + QStringLiteral(" > ");
  mWorst.step = path + QLatin1String(frame.name);
}

bool BRMainThreadSteps::eventFilter(QObject* watched, QEvent* event) {
  // An event's time runs from its delivery to the next one's (what it ran in between, nested
  // deliveries apart); one sent from inside a named step is part of that step.
  if (mRunning && mFrames.empty() && QThread::currentThread() == thread()) {
    chargeEvent(mClock.nsecsElapsed());
    closeEvent();
    // The clock is read again so that the work of closing the last event isn't charged to this
    // one.
    mEventMarkNs = mClock.nsecsElapsed();
    mEventClass = watched ? watched->metaObject()->className() : nullptr;
    mEventType = int(event->type());
    ++mKinds[mEventType].count;
  }
  return QObject::eventFilter(watched, event);
}

BRTraceStep::BRTraceStep(const char* name) {
  if (!BRStepsOnMainThread()) return;
  BRMainThreadSteps* steps = BRMainThreadSteps::instance();
  if (!steps->running()) return;
  steps->begin(name);
  mTimed = true;
}

BRTraceStep::~BRTraceStep() {
  if (mTimed) BRMainThreadSteps::instance()->end();
}
