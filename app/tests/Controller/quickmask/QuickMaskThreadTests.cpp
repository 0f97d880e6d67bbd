// The quick masks' worker thread: the pass runs on a thread of its own, its code comes back once
// the thread has ended the progress, a pass that throws still ends it (1003), and a wait for a
// pass whose progress something else ended first logs one line once it is long.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "HMQuickMaskThread.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

namespace {
using namespace std::chrono_literals;

// The lines the log writes while it lives.
struct WorkerLog {
  QStringList lines;
  QVLoggerRef sink = QVLoggerCreate();
  WorkerLog() {
    static const QVLoggerProcs procs{&WorkerLog::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(sink, &procs, this);
    QVLogAddLogger(sink);
  }
  ~WorkerLog() {
    QVLogRemoveLogger(sink);
    QVLoggerRelease(sink);
  }
  static void OnLog(void* context, CFStringRef line) {
    static_cast<WorkerLog*>(context)->lines << QVQtCF::toQString(line);
  }
  int waits() const { return int(lines.filter(QStringLiteral("still runs")).size()); }
};

TEST(QuickMaskThread, TheJobsCodeComesBackAndAThrowingJobStillEndsTheProgress) {
  const struct {
    const char* name;
    HMQuickMaskThread::Job job;
    int code;
  } cases[] = {
      {"ends", [](const std::atomic<bool>*) { return 0; }, 0},
      {"refuses", [](const std::atomic<bool>*) { return 1005; }, 1005},
      {"takes a while",
       [](const std::atomic<bool>*) {
         std::this_thread::sleep_for(100ms);
         return 0;
       },
       0},
      {"throws", [](const std::atomic<bool>*) -> int { throw std::runtime_error("no"); }, 1003},
      {"runs on a thread of its own",
       [main = std::this_thread::get_id()](const std::atomic<bool>*) {
         return std::this_thread::get_id() != main && QThread::currentThread() != QCoreApplication::instance()->thread()
                    ? 0
                    : 1;
       },
       0},
  };
  for (const auto& c : cases) {
    WorkerLog log;
    EXPECT_EQ(HMQuickMaskThread::runPass(QStringLiteral("Building AI Mask"), false, nullptr, c.job, 20ms), c.code)
        << c.name;
    EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning()) << c.name;
    EXPECT_EQ(log.waits(), 0) << c.name;
  }
}

TEST(QuickMaskThread, AWaitForAJobWhoseProgressEndedFirstLogsOnceWhenLong) {
  WorkerLog log;
  // Something on the window's thread ends the progress while the job still runs.
  QTimer::singleShot(0, [] { ZarvoProgressMgr::sharedInstance()->endProgress(0); });
  const auto job = [](const std::atomic<bool>*) {
    std::this_thread::sleep_for(400ms);
    return 7;
  };
  EXPECT_EQ(HMQuickMaskThread::runPass(QStringLiteral("Building AI Mask"), false, nullptr, job, 50ms), 7);
  EXPECT_EQ(log.waits(), 1) << log.lines.join('\n').toStdString();
}

}  // namespace
