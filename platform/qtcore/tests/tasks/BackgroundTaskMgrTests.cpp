// The background task manager: jobs run on its threads and report to the registered widget in
// the order they announce (a job's display text in place of its stage's), cancel by name
// (running or still queued), refuse bad additions, and shut down only once every worker has
// stopped, letting go of the widget.
#include <gtest/gtest.h>

#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IQVBackgroundTaskMgrImplementation.h"
#include "IQVBackgroundTaskProgressWidget.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVQtCF.h"

namespace {

// Records every report as one line, from whatever thread it comes.
class RecordingWidget : public IQVBackgroundTaskProgressWidget {
 public:
  // A null manager is how the widget learns that it has been let go, so both ends of a
  // registration leave a line.
  void setTaskMgr(QVBackgroundTaskMgr* mgr) override { Add(mgr ? "mgr" : "no mgr"); }
  void addJob(const QString& name, int steps, bool cancelable) override {
    Add("add " + name + " " + QString::number(steps) + (cancelable ? " cancelable" : ""));
  }
  void removeJob(const QString& name) override { Add("remove " + name); }
  void progressUpdate(const QString& name, int done, int total, const QString& text) override {
    Add("update " + name + " " + QString::number(done) + "/" + QString::number(total) + " " + text);
  }
  // Returns a copy made under the lock, so a test can walk the lines while workers go on adding to
  // them.
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(fLock);
    return fLines;
  }

 private:
  void Add(const QString& line) {
    std::lock_guard<std::mutex> lock(fLock);
    fLines.push_back(line.toStdString());
  }
  std::mutex fLock;
  std::vector<std::string> fLines;
};

// Announces a stage of `steps` steps and each step; with `untilCancelled` it then waits for
// its cancel flag. Records the thread it ran on and whether cancel() was called.
class StepJob : public IQVBackgroundTaskMgrImplementation {
 public:
  StepJob(int steps, bool untilCancelled) : fSteps(steps), fUntilCancelled(untilCancelled) {}
  // fStarted is set after fThread and fRan as the last step, so a test that sees fRan knows the
  // whole run is over. With zero steps the loop reports nothing and the stage's announcement
  // stands alone.
  void run() override {
    fThread = QThread::currentThread();
    fStarted = true;
    QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString("Copying"));
    QVProgressDoProgressBeginStage(progress(), 0, stage.get(), fSteps);
    for (int i = 1; i <= fSteps; ++i) QVProgressDoProgressUpdateStage(progress(), i);
    // The wait ends through the flag in progress(), not through cancel(), which does no more than
    // count its calls.
    while (fUntilCancelled && !QVProgressGetCancel(progress()))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fRan = true;
  }
  void cancel() override { fCancelCalls++; }

  const int fSteps;
  const bool fUntilCancelled;
  // The worker writes these while the test's thread reads them, hence atomics.
  std::atomic<QThread*> fThread{nullptr};
  std::atomic<bool> fStarted{false};
  std::atomic<bool> fRan{false};
  std::atomic<int> fCancelCalls{0};
};

// Counts completions per job name and lets a test wait for a number of them.
class Completions {
 public:
  // The returned function keeps a pointer to this object and its own copy of the name, so the
  // object has to outlive every job that may still call it.
  std::function<void(IQVBackgroundTaskMgrImplementation*)> For(const QString& name) {
    return [this, name](IQVBackgroundTaskMgrImplementation*) {
      std::lock_guard<std::mutex> lock(fLock);
      fCount[name.toStdString()]++;
      fChanged.notify_all();
    };
  }
  // Asking for a name never completed inserts it with a count of 0, which leaves the sum in
  // WaitTotal as it was.
  int Count(const std::string& name) {
    std::lock_guard<std::mutex> lock(fLock);
    return fCount[name];
  }
  // Sums the completions over all names and accepts more than asked for. False means 20 seconds
  // passed without reaching the total.
  bool WaitTotal(int total) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, std::chrono::seconds(20), [&] {
      int sum = 0;
      for (const auto& [name, n] : fCount) sum += n;
      return sum >= total;
    });
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::map<std::string, int> fCount;
};

// Tests often pass Params(...).get() straight into addJob. That temporary reference dies at the
// end of the statement, so the manager has to take its own hold on whatever it needs later.
QVRef<QVBackgroundTaskMgrJobParams> Params(const QString& name, Completions& done, int steps = 0) {
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams);
  params->name = name;
  params->type = "Test";
  params->stepCount = steps;
  params->completion = done.For(name);
  return params;
}

// Polls for states that nobody signals, up to 20000 sleeps of at least a millisecond each. The
// condition is read once more at the end, so a change during the last sleep still counts.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 20000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return condition();
}

TEST(BackgroundTaskMgr, JobsRunOnItsThreadsAndReportInOrder) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  QVRef<RecordingWidget> widget(new RecordingWidget);
  // The widget is registered before any job is added, so it hears every "add" line and "mgr" is
  // its first.
  mgr->setProggressWidget(widget.get());
  Completions done;
  std::vector<QVRef<StepJob>> jobs;
  for (int i = 0; i < 4; ++i) {
    jobs.emplace_back(new StepJob(5, false));
    auto params = Params("job" + QString::number(i), done, 5);
    int id = 0;
    ASSERT_EQ(mgr->addJob(jobs.back().get(), params.get(), &id), 0);
    // A new manager numbers its jobs from 1 in the order they are added.
    EXPECT_EQ(id, i + 1);
  }
  ASSERT_TRUE(done.WaitTotal(4));
  ASSERT_TRUE(WaitFor([&] { return mgr->runningJobs() == 0; }));
  // A job leaves the list before its removal reaches the widget, on the job's own thread.
  ASSERT_TRUE(WaitFor([&] {
    int removed = 0;
    for (const std::string& line : widget->Lines()) removed += line.rfind("remove ", 0) == 0;
    return removed == 4;
  }));
  for (int i = 0; i < 4; ++i) {
    const std::string name = "job" + std::to_string(i);
    EXPECT_NE(jobs[i]->fThread.load(), QThread::currentThread());
    EXPECT_EQ(done.Count(name), 1);
    // Beginning the stage already reports 0/5 under the stage's name, before the first step.
    std::vector<std::string> expected = {"add " + name + " 5 cancelable", "update " + name + " 0/5 Copying"};
    for (int step = 1; step <= 5; ++step)
      expected.push_back("update " + name + " " + std::to_string(step) + "/5 Copying");
    expected.push_back("remove " + name);
    std::vector<std::string> lines;
    // The four jobs' lines may interleave, so the order is checked for one job at a time. The
    // spaces around the name match its "add" and "update" lines; the "remove" line ends with the
    // name and is compared whole.
    for (const std::string& line : widget->Lines())
      if (line.find(" " + name + " ") != std::string::npos || line == "remove " + name) lines.push_back(line);
    EXPECT_EQ(lines, expected);
  }
  EXPECT_EQ(widget->Lines().front(), "mgr");
  mgr->shutdown();
  EXPECT_EQ(widget->Lines().back(), "no mgr");
}

TEST(BackgroundTaskMgr, CancelsRunningAndQueuedJobsByName) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  // With a single thread the first job, which spins until cancelled, keeps the second one in the
  // queue.
  mgr->setThreads(1);
  Completions done;
  QVRef<StepJob> running(new StepJob(1, true));
  QVRef<StepJob> queued(new StepJob(1, false));
  ASSERT_EQ(mgr->addJob(running.get(), Params("export", done).get(), nullptr), 0);
  ASSERT_EQ(mgr->addJob(queued.get(), Params("scan", done).get(), nullptr), 0);
  // Without this wait "export" might still be queued itself, and the test would not cover
  // cancelling a running job.
  ASSERT_TRUE(WaitFor([&] { return running->fStarted.load(); }));
  // The queued job counts as running too.
  EXPECT_EQ(mgr->runningJobs(), 2);

  EXPECT_EQ(mgr->cancelJob("nothing"), 1016);
  EXPECT_EQ(mgr->cancelJob("scan"), 0);
  // Read without waiting: cancelJob calls the job's cancel() and sets its flag before it returns.
  EXPECT_EQ(queued->fCancelCalls, 1);
  EXPECT_TRUE(QVProgressGetCancel(queued->progress()));
  EXPECT_FALSE(QVProgressGetCancel(running->progress()));

  EXPECT_EQ(mgr->cancelJob("export"), 0);
  // Both completions are awaited: the running job's after it sees its flag, and the queued one's
  // although its run() is skipped.
  ASSERT_TRUE(done.WaitTotal(2));
  EXPECT_TRUE(running->fRan);
  EXPECT_EQ(running->fCancelCalls, 1);
  EXPECT_FALSE(queued->fStarted) << "a job cancelled while queued never runs";
  EXPECT_EQ(done.Count("scan"), 1) << "but its completion is still called";
  ASSERT_TRUE(WaitFor([&] { return mgr->runningJobs() == 0; }));
  EXPECT_EQ(mgr->cancelJob("export"), 1016) << "an ended job is gone";
}

// One thread again holds all but the first job in the queue, so a single call meets a running job,
// a queued one, one to keep and one of another client.
TEST(BackgroundTaskMgr, AClientCancelsItsOwnJobsButTheOneItKeeps) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  mgr->setThreads(1);
  const int32_t editor = mgr->makeClientID(), browser = mgr->makeClientID();
  EXPECT_GT(editor, 0);
  EXPECT_NE(editor, browser);
  mgr->setClientConfig(editor, QVBackgroundTaskMgrClientConfig{1});
  EXPECT_EQ(mgr->clientConfig(editor).first, 1);
  // A client whose configuration was never set reads as 0, untouched by the other client's
  // setting.
  EXPECT_EQ(mgr->clientConfig(browser).first, 0);

  Completions done;
  QVRef<StepJob> first(new StepJob(1, true)), second(new StepJob(1, false)), kept(new StepJob(1, false)),
      other(new StepJob(1, false));
  int keptId = 0;
  const std::vector<std::pair<StepJob*, int32_t>> jobs = {
      {first.get(), editor}, {second.get(), editor}, {kept.get(), editor}, {other.get(), browser}};
  for (size_t i = 0; i < jobs.size(); ++i) {
    auto params = Params("job" + QString::number(i), done);
    params->clientID = jobs[i].second;
    int id = 0;
    ASSERT_EQ(mgr->addJob(jobs[i].first, params.get(), &id), 0);
    // The kept job is told apart by the id addJob gave it.
    if (jobs[i].first == kept.get()) keptId = id;
  }
  ASSERT_TRUE(WaitFor([&] { return first->fStarted.load(); }));
  EXPECT_EQ(mgr->runningClientJobs(editor), 3);
  int cancelled = -1;
  EXPECT_EQ(mgr->cancelClientJobs(editor, keptId, &cancelled), 0);
  // The editor has three jobs; leaving out the kept one, the running first and the queued second
  // make 2.
  EXPECT_EQ(cancelled, 2);
  // All four complete: the cancelled ones are counted like those that ran to their end.
  ASSERT_TRUE(done.WaitTotal(4));
  EXPECT_EQ(first->fCancelCalls, 1);
  EXPECT_FALSE(second->fStarted) << "cancelled while queued";
  EXPECT_TRUE(kept->fRan);
  EXPECT_TRUE(other->fRan) << "another client's job";
  EXPECT_FALSE(QVProgressGetCancel(other->progress()));
  ASSERT_TRUE(WaitFor([&] { return mgr->runningClientJobs(editor) == 0; }));
}

// Steps with a display text of its own between them: the text the job list shows for the row.
class TextJob : public IQVBackgroundTaskMgrImplementation {
 public:
  // Each text change repeats the current step: at step 1 the new text is reported as 1/3, step 2
  // still carries it, and clearing it reports 2/3 again with "Copying".
  void run() override {
    QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString("Copying"));
    QVProgressDoProgressBeginStage(progress(), 0, stage.get(), 3);
    QVProgressDoProgressUpdateStage(progress(), 1);
    setDisplayText("Exporting 00:01 (00:02 remaining)");
    setDisplayText("Exporting 00:01 (00:02 remaining)");
    QVProgressDoProgressUpdateStage(progress(), 2);
    setDisplayText(QString());
    QVProgressDoProgressUpdateStage(progress(), 3);
  }
};

TEST(BackgroundTaskMgr, AJobsDisplayTextReachesTheListAtOnceInPlaceOfItsStage) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  QVRef<RecordingWidget> widget(new RecordingWidget);
  mgr->setProggressWidget(widget.get());
  Completions done;
  QVRef<TextJob> job(new TextJob);
  job->setDisplayText("before it was added");
  EXPECT_EQ(job->displayText(), "before it was added") << "kept, told to no one yet";
  // Cleared before the job is added, so that its first report shows the stage's name and not this
  // text.
  job->setDisplayText(QString());
  ASSERT_EQ(mgr->addJob(job.get(), Params("export", done, 3).get(), nullptr), 0);
  ASSERT_TRUE(done.WaitTotal(1));
  ASSERT_TRUE(WaitFor([&] { return mgr->runningJobs() == 0; }));
  // The shutdown comes before the lines are read, so no worker can add to them any more.
  mgr->shutdown();
  std::vector<std::string> lines;
  for (const std::string& line : widget->Lines())
    if (line.rfind("update ", 0) == 0) lines.push_back(line);
  // The same text set twice is told once; an empty one gives the row its stage's name back.
  EXPECT_EQ(lines, (std::vector<std::string>{"update export 0/3 Copying", "update export 1/3 Copying",
                                             "update export 1/3 Exporting 00:01 (00:02 remaining)",
                                             "update export 2/3 Exporting 00:01 (00:02 remaining)",
                                             "update export 2/3 Copying", "update export 3/3 Copying"}));
}

// A job that runs until told through a gate of its own, whatever its cancel flag says.
class StubbornJob : public IQVBackgroundTaskMgrImplementation {
 public:
  // The cancel flag is never read here, so a test has to set fRelease before it shuts the manager
  // down, as shutdown waits for its workers.
  void run() override {
    fStarted = true;
    while (!fRelease.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fRan = true;
  }
  std::atomic<bool> fStarted{false};
  std::atomic<bool> fRelease{false};
  std::atomic<bool> fRan{false};
};

TEST(BackgroundTaskMgr, CancelAndBlockWaitsForTheJobsEndOrItsBound) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  QVRef<RecordingWidget> widget(new RecordingWidget);
  mgr->setProggressWidget(widget.get());
  Completions done;
  // A job that heeds its flag: the call returns once its run and completion have ended.
  QVRef<StepJob> heeding(new StepJob(1, true));
  int heedingId = 0;
  ASSERT_EQ(mgr->addJob(heeding.get(), Params("heeding", done).get(), &heedingId), 0);
  ASSERT_TRUE(WaitFor([&] { return heeding->fStarted.load(); }));
  // The next two checks read the results without waiting, as the call must not return before the
  // run and its completion are over.
  EXPECT_TRUE(mgr->cancelAndBlock(heedingId));
  EXPECT_TRUE(heeding->fRan);
  EXPECT_EQ(done.Count("heeding"), 1);
  // Jobs can be cancelled by id as well as by name, and an ended one gives the same 1016 either
  // way.
  EXPECT_EQ(mgr->cancelJob(heedingId), 1016);
  EXPECT_TRUE(mgr->cancelAndBlock(heedingId, 10)) << "an ended job has ended";
  // One that ignores it: with a bound the answer is "not ended"; its end is still reported.
  QVRef<StubbornJob> stubborn(new StubbornJob);
  int stubbornId = 0;
  ASSERT_EQ(mgr->addJob(stubborn.get(), Params("stubborn", done).get(), &stubbornId), 0);
  ASSERT_TRUE(WaitFor([&] { return stubborn->fStarted.load(); }));
  // The bound runs out while the job still waits for its gate, but the cancel flag has been set
  // all the same.
  EXPECT_FALSE(mgr->cancelAndBlock(stubbornId, 50));
  EXPECT_TRUE(QVProgressGetCancel(stubborn->progress()));
  EXPECT_FALSE(stubborn->fRan);
  stubborn->fRelease = true;
  ASSERT_TRUE(done.WaitTotal(2));
  // The completion and the widget's "remove" line are separate events, so the line is awaited on
  // its own.
  ASSERT_TRUE(WaitFor([&] {
    const auto lines = widget->Lines();
    return std::find(lines.begin(), lines.end(), "remove stubborn") != lines.end();
  }));
  EXPECT_TRUE(mgr->cancelAndBlock(stubbornId, 0));
  mgr->shutdown();
}

// Every job is cancelled at once: the names of those cancelled come back in the order added, and
// the answer says whether all ended within the bound (a job that ignores its flag holds it up).
TEST(BackgroundTaskMgr, CancelAllAndBlockCancelsEveryJobWithinItsBound) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  // Both jobs have to be running at once: with one thread the stubborn job would stay queued
  // behind the other and the wait for both to start would fail.
  mgr->setThreads(2);
  Completions done;
  QStringList names;
  EXPECT_TRUE(mgr->cancelAllAndBlock(0, &names)) << "nothing runs";
  EXPECT_TRUE(names.isEmpty());
  QVRef<StepJob> heeding(new StepJob(1, true));
  QVRef<StubbornJob> stubborn(new StubbornJob);
  int id = 0;
  ASSERT_EQ(mgr->addJob(heeding.get(), Params("heeding", done).get(), &id), 0);
  ASSERT_EQ(mgr->addJob(stubborn.get(), Params("stubborn", done).get(), &id), 0);
  ASSERT_TRUE(WaitFor([&] { return heeding->fStarted.load() && stubborn->fStarted.load(); }));
  // The names are filled in even though the answer is false.
  EXPECT_FALSE(mgr->cancelAllAndBlock(50, &names));
  EXPECT_EQ(names, QStringList({"heeding", "stubborn"}));
  EXPECT_TRUE(QVProgressGetCancel(stubborn->progress()));
  ASSERT_TRUE(done.WaitTotal(1));
  EXPECT_EQ(done.Count("heeding"), 1);
  EXPECT_EQ(mgr->runningJobs(), 1);
  // Once the stubborn one lets go, all have ended; a job cancelled before is not named again.
  stubborn->fRelease = true;
  // Emptied so that the check below sees only what the second call reports.
  names.clear();
  EXPECT_TRUE(mgr->cancelAllAndBlock(60000, &names));
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(mgr->runningJobs(), 0);
  mgr->shutdown();
}

TEST(BackgroundTaskMgr, RefusesBadAdditions) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  Completions done;
  QVRef<StepJob> job(new StepJob(1, false));
  auto params = Params("a", done);
  // Starting from -1 shows that a refused addition still writes the id, as 0.
  int id = -1;
  EXPECT_EQ(mgr->addJob(nullptr, params.get(), &id), 1005);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(mgr->addJob(job.get(), nullptr, &id), 1005);
  ASSERT_EQ(mgr->addJob(job.get(), params.get(), &id), 0);
  // The job itself is what is refused, whether its first run is still going or already over.
  EXPECT_EQ(mgr->addJob(job.get(), params.get(), &id), 1006) << "a job runs once";
  mgr->shutdown();
  // A fresh job, so that the refusal comes from the manager being shut down and not from a job
  // added twice.
  QVRef<StepJob> late(new StepJob(1, false));
  EXPECT_EQ(mgr->addJob(late.get(), params.get(), &id), 1007);
  EXPECT_EQ(mgr->runningJobs(), 0);
}

TEST(BackgroundTaskMgr, ShutdownWaitsForWorkersAndLetsGoOfTheWidget) {
  QVRef<QVBackgroundTaskMgr> mgr(new QVBackgroundTaskMgr);
  QVRef<RecordingWidget> first(new RecordingWidget);
  QVRef<RecordingWidget> second(new RecordingWidget);
  mgr->setProggressWidget(first.get());
  // One reference is the test's own, the other the manager's.
  EXPECT_EQ(first->RefCount(), 2);
  mgr->setProggressWidget(second.get());
  EXPECT_EQ(first->RefCount(), 1) << "the replaced widget is released";
  EXPECT_EQ(first->Lines(), (std::vector<std::string>{"mgr", "no mgr"}));
  mgr->setProggressWidget(second.get());
  EXPECT_EQ(second->RefCount(), 2) << "registering the same widget again keeps one reference";
  // Registering it again sends no second "mgr" either.
  EXPECT_EQ(second->Lines(), std::vector<std::string>{"mgr"});

  Completions done;
  // This job ends only when its flag is set and the test never cancels it, so shutdown has to do
  // that itself before it waits.
  QVRef<StepJob> job(new StepJob(0, true));
  ASSERT_EQ(mgr->addJob(job.get(), Params("long", done).get(), nullptr), 0);
  ASSERT_TRUE(WaitFor([&] { return job->fStarted.load(); }));
  mgr->shutdown();
  EXPECT_TRUE(job->fRan) << "shutdown returns only after the worker stopped";
  EXPECT_EQ(done.Count("long"), 1);
  EXPECT_EQ(mgr->runningJobs(), 0);
  EXPECT_EQ(second->RefCount(), 1);
  EXPECT_EQ(second->Lines().back(), "no mgr");
  EXPECT_EQ(first->Lines().size(), 2u) << "only the registered widget hears of jobs";
  // A second shutdown finds neither jobs nor a widget and has to return as well.
  mgr->shutdown();
}

}  // namespace
