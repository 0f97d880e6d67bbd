// The foreground export's window texts (elapsed, remaining, the photo under way) and its run
// under the threaded progress command with a one-second title clock on the main thread.
#include "HMExportThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVProcess.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

namespace {
// Runs an export job under a modal progress command and keeps the texts its window shows. The
// worker's step callback stores the stage name and feeds step times to the estimate, while a
// one-second timer reads the results back to build the title. Those two texts are what the threads
// share, so they are read and written under fTextLock. Step times stay inside the run and are
// touched by the callback alone.
QString ThreadTr(const char* text) { return QCoreApplication::translate("HMExportThread", text); }

// Two is the least width, not a limit: 7 gives "07" and 123 stays "123".
QString TwoDigits(int64_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Minutes and seconds below ten hours, hours, minutes and seconds from then on.
QString ClockText(int64_t ms) {
  // Below ten hours the minutes are not wrapped at 60, so 5400000 ms reads "90:00", while 36000000
  // ms reads "10:00:00". Parts of a second are cut off, not rounded.
  if (ms >= 36000000)
    return QStringLiteral("%1:%2:%3")
        .arg(TwoDigits(ms / 3600000), TwoDigits((ms / 60000) % 60), TwoDigits((ms / 1000) % 60));
  return QStringLiteral("%1:%2").arg(TwoDigits(ms / 60000), TwoDigits((ms / 1000) % 60));
}
}  // namespace

QString HMExportThread::elapsedText(int64_t ms) { return ClockText(std::max<int64_t>(ms, 0)); }

// Takes no lock itself: computeProgress calls it while holding fTextLock, which is not recursive.
int64_t HMExportThread::underMinuteElapsed() const {
  if (fClock) return fClock() - fUnderMinuteStart;
  // Started once, under the static's own guard: the foreground and background exports' threads
  // only read it.
  static const QElapsedTimer process = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return process.elapsed() - fUnderMinuteStart;
}

// Example: with times {1000, 3000} for preset 0 and {4000} for preset 1, the means are 2000 and
// 4000. After photo 0, preset 0 of three photos, the rest of this photo counts 6000 and the two
// later photos 12000, so 18000 is returned.
int64_t HMExportThread::computeProgress(const std::map<size_t, std::vector<int64_t>>& durations, size_t photo,
                                        size_t preset, size_t photos, size_t presets) {
  // A preset without a good step yet counts as 0, so the estimate runs low until each preset has a
  // time.
  auto average = [&durations](size_t k) -> int64_t {
    const auto found = durations.find(k);
    if (found == durations.end() || found->second.empty()) return 0;
    int64_t sum = 0;
    for (int64_t ms : found->second) sum += ms;
    return sum / int64_t(found->second.size());
  };
  int64_t perPhoto = 0, left = 0;
  for (size_t k = 0; k < presets; ++k) {
    perPhoto += average(k);
    if (k >= preset) left += average(k);
  }
  // The counts are unsigned; the test keeps the subtraction from wrapping on the last photo.
  if (photos > photo + 1) left += int64_t(photos - photo - 1) * perPhoto;
  std::lock_guard<std::mutex> hold(fTextLock);
  // With nothing to go by, the earlier text stays as it is.
  if (left <= 0) return 0;
  if (left > 60000) {
    fRemaining = ThreadTr("(%1 remaining)").arg(ClockText(left));
    return left;
  }
  if (!fUnderMinuteStarted) {
    fUnderMinuteStarted = true;
    // With the start at zero the next call gives the clock's raw reading, which later calls
    // subtract. This first estimate leaves the text alone; the next one under a minute sets it.
    fUnderMinuteStart = 0;
    fUnderMinuteStart = underMinuteElapsed();
    return left;
  }
  fRemaining = underMinuteElapsed() < 70001 ? ThreadTr("(less than a minute remaining)")
                                            : ThreadTr("(okay, it's taking longer than expected)");
  return left;
}

QString HMExportThread::remainingText() const {
  std::lock_guard<std::mutex> hold(fTextLock);
  return fRemaining;
}

// Reads fRemaining directly, because remainingText() would lock the same mutex again. Trimming
// drops the space left while there is no estimate.
QString HMExportThread::title(int64_t elapsedMs) const {
  std::lock_guard<std::mutex> hold(fTextLock);
  return ThreadTr("Exporting %1 %2").arg(elapsedText(elapsedMs), fRemaining).trimmed();
}

QString HMExportThread::stageName() const {
  std::lock_guard<std::mutex> hold(fTextLock);
  return fStage;
}

int HMExportThread::run(HMExportJobData* job, QFile* log, HMExportRunner::RunCounts& counts, QWidget* parent) {
  const size_t photos = job->photoList()->count(), presets = job->exportParamsCount();
  const int steps = int(photos * presets) + 1;
  QElapsedTimer elapsed;
  QTimer clock;
  clock.setInterval(1000);
  // The timer is declared after the elapsed timer and so destroyed before it, which keeps the
  // captured reference valid for each tick.
  QObject::connect(&clock, &QTimer::timeout, [this, &elapsed] {
    ZarvoProgressMgr* windows = ZarvoProgressMgr::sharedInstance();
    const QString text = title(elapsed.elapsed());
    windows->setTitle(text);
    // Where the window and its Cancel button are, for the program tests.
    QWidget* window = windows->progressWindow();
    if (!window || !window->isVisible() || !HMUtils::startupTraceEnabled()) return;
    const auto place = [](const QWidget* widget) {
      const QPoint at = widget->mapToGlobal(QPoint(0, 0));
      return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
    };
    QString cancel = QStringLiteral("none");
    for (const QPushButton* button : window->findChildren<QPushButton*>())
      if (button->isVisible()) cancel = place(button);
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("export: progress %1 cancel %2 title %3").arg(place(window), cancel, text));
  });
  elapsed.start();
  clock.start();
  // The worker's alone: the good steps' times of each preset.
  std::map<size_t, std::vector<int64_t>> durations;
  // The photo the stage names (the run tells one step at a time).
  size_t latest = 0;
  bool begun = false;
  HMThreadedProgressCmd command;
  command.setCancelEnabled(true);
  // The job's lambda refers to locals of this function, so it must not outlive this call.
  const int status = command.execute(
      ThreadTr("Starting Export"), false,
      [&](QVProgressRef progress) {
        if (progress) QVProgressDoProgressBeginStage(progress, 0, nullptr, steps);
        return HMExportRunner::runJob(
            job, QVProcessGetNumProcessors(), progress, log, counts, [&](const HMExportRunner::Step& step) {
              // Only a photo's first preset renames the stage, and a late report of photo 4 after
              // photo 5 has begun is dropped.
              if (!step.done) {
                // Photos side by side: the stage names the latest begun.
                if (step.preset != 0 || (begun && step.photo < latest)) return;
                begun = true;
                latest = step.photo;
                const QString name = ThreadTr("%1 %2/%3").arg(step.name).arg(step.photo + 1).arg(step.photos);
                {
                  // Held for the assignment only, not during the progress call below.
                  std::lock_guard<std::mutex> hold(fTextLock);
                  fStage = name;
                }
                if (progress) {
                  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
                  QVProgressDoProgressBeginStage(progress, 0, text.get(), steps);
                }
                return;
              }
              // Failed steps leave no time, so they do not distort the means, yet they still move
              // the estimate on unless their code is 1079.
              if (step.code == 0) durations[step.preset].push_back(step.ms);
              if (step.code != 1079) computeProgress(durations, step.photo, step.preset, step.photos, step.presets);
            });
      },
      parent);
  clock.stop();
  return status;
}
