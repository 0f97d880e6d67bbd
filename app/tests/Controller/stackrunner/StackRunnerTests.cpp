// The stack configuration runner: its operations run on a thread of their own under a progress
// window without Cancel titled by the first operation; input meanwhile beeps; a failing or
// throwing operation ends the window and its code comes back; without operations nothing shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <stdexcept>

#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCModalRun.h"
#include "PCStackConfig.h"
#include "QVCoreStackConfig2.h"
#include "ZarvoProgressMgr.h"

namespace {

class Op : public QVCoreStackConfigOp {
 public:
  enum Kind { kSucceeds, kFails, kThrows };
  Op(const QString& title, Kind kind, std::atomic<int>& ran) : fTitle(title), fKind(kind), fRan(ran) {}
  QString title() const override { return fTitle; }
  int apply(QVProgressRef) override {
    ++fRan;
    if (fKind == kThrows) throw std::runtime_error("operation failed");
    return fKind == kFails ? 1059 : 0;
  }

 private:
  QString fTitle;
  Kind fKind;
  std::atomic<int>& fRan;
};

void Add(PCStackConfig& config, const QString& title, Op::Kind kind, std::atomic<int>& ran) {
  QVRef<Op> op(new Op(title, kind, ran));
  config.addOp(op.get());
}

TEST(StackRunner, OperationsRunAndTheirCodeComesBack) {
  struct Case {
    const char* what;
    Op::Kind first, second;
    int result;
    int ran;
  } cases[] = {
      {"both succeed", Op::kSucceeds, Op::kSucceeds, 0, 2},
      {"the first fails at once", Op::kFails, Op::kSucceeds, 1059, 1},
      {"the first throws", Op::kThrows, Op::kSucceeds, -1, 1},
      {"the second fails", Op::kSucceeds, Op::kFails, 1059, 2},
  };
  for (const Case& c : cases) {
    std::atomic<int> ran{0};
    PCStackConfig config;
    Add(config, "Rebuilding Chroma", c.first, ran);
    Add(config, "Applying Retouch", c.second, ran);
    EXPECT_EQ(config.apply(), c.result) << c.what;
    EXPECT_EQ(ran.load(), c.ran) << c.what;
    EXPECT_FALSE(config.isRunning()) << c.what << ": the join returned with the thread ended";
    EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning()) << c.what << ": the window ended";
    EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), "Rebuilding Chroma") << c.what;
  }
}

TEST(StackRunner, WithoutOperationsNothingShows) {
  PCStackConfig config;
  config.setResult(1026);
  ZarvoProgressMgr::sharedInstance()->setTitle("before");
  EXPECT_EQ(config.apply(), 1026);
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), "before");
  EXPECT_FALSE(config.isRunning());
}

// An operation that waits until the main thread's event loop has delivered the input.
class WaitingOp : public QVCoreStackConfigOp {
 public:
  explicit WaitingOp(std::atomic<bool>& go) : fGo(go) {}
  QString title() const override { return QStringLiteral("Waiting"); }
  int apply(QVProgressRef) override {
    for (int i = 0; i < 3000 && !fGo.load(); ++i) QThread::msleep(5);
    return 0;
  }

 private:
  std::atomic<bool>& fGo;
};

TEST(StackRunner, InputDuringTheRunBeeps) {
  int beeps = 0;
  PCModalRun::setBeepHookForTesting([&beeps] { ++beeps; });
  QWidget target;
  target.resize(50, 50);
  int keys = 0;
  struct Counter : QObject {
    int* keys;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) ++*keys;
      return false;
    }
  } counter;
  counter.keys = &keys;
  target.installEventFilter(&counter);
  std::atomic<bool> go{false};
  PCStackConfig config;
  QVRef<WaitingOp> op(new WaitingOp(go));
  config.addOp(op.get());
  bool timerRan = false;
  QTimer::singleShot(0, [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&target, &key);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    timerRan = true;
    go = true;
  });
  EXPECT_EQ(config.apply(), 0);
  PCModalRun::setBeepHookForTesting({});
  EXPECT_TRUE(timerRan) << "timers go on during the run";
  // The key press beeps once more for the shortcut check Qt sends before it.
  EXPECT_GE(beeps, 2);
  EXPECT_EQ(keys, 0) << "the swallowed input never reached the widget";
  // After the run input passes again.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&target, &key);
  EXPECT_EQ(keys, 1);
}

TEST(StackRunner, WaitingForBackgroundJobs) {
  KTZUndoStack stack;
  QVRef<PCController> controller(new PCController(stack));
  QVCoreStackConfig2* runner = QVCoreStackConfig2::sharedInstance();
  // No running job: no window at all.
  ZarvoProgressMgr::sharedInstance()->setTitle("before");
  controller->waitBackgroundJobs();
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), "before");
  // A running job: the wait shows its window until the job ends, then returns.
  runner->jobStarted();
  QTimer::singleShot(50, [runner] { runner->jobFinished(); });
  controller->waitBackgroundJobs();
  EXPECT_EQ(runner->runningJobsCount(), 0);
  EXPECT_EQ(ZarvoProgressMgr::sharedInstance()->title(), "Waiting for background work to finish.");
  EXPECT_FALSE(ZarvoProgressMgr::sharedInstance()->progressRunning());
}

}  // namespace
