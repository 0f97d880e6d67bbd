// The client library: a core object, a task and a record of its own over the core's
// exported classes, a queue of them run on the core's thread pool.
#include "LinkingClient.h"

#include <CoreFoundation/CFString.h>

#include <atomic>

#include "CBaseCore.h"
#include "CBaseRecord.h"
#include "CBaseTask.h"
#include "CBaseTaskQueue.h"

namespace {

std::atomic<int32_t> sAlive{0};

// A core object whose destruction is counted: the core's Release must reach this
// destructor through the virtual table the client made.
class Tally : public CBaseCore {
 public:
  Tally() { sAlive.fetch_add(1); }
  ~Tally() override { sAlive.fetch_sub(1); }
  std::atomic<int64_t> sum{0};
  std::atomic<int32_t> runs{0};
  std::atomic<int32_t> completions{0};
};

class AddTask : public CBaseTask {
 public:
  AddTask(Tally* tally, int64_t number) : fTally(QVRef<Tally>::Retain(tally)), fNumber(number) { sAlive.fetch_add(1); }
  ~AddTask() override { sAlive.fetch_sub(1); }
  void Run() override {
    fTally->runs.fetch_add(1);
    fTally->sum.fetch_add(fNumber);
  }
  void TaskComplete() override { fTally->completions.fetch_add(1); }

 private:
  QVRef<Tally> fTally;
  int64_t fNumber;
};

}  // namespace

int LinkingClientRunQueue(int32_t tasks, int32_t threads, LinkingClientResult* out) {
  if (!out || tasks < 0 || threads < 1) return -1;
  *out = {};
  QVRef<Tally> tally(new Tally());
  QVRef<CBaseTaskQueue> queue(new CBaseTaskQueue());
  CFStringRef name = CFStringCreateWithCString(nullptr, "linking-client", kCFStringEncodingUTF8);
  queue->Initialize(name, 0, threads);
  CFRelease(name);
  int rc = queue->Start();
  for (int32_t i = 1; rc == 0 && i <= tasks; ++i) {
    QVRef<AddTask> task(new AddTask(tally.get(), i));
    if (int pushed = queue->Push(task.get())) out->pushResult = pushed;
  }
  queue->Stop();
  queue = QVRef<CBaseTaskQueue>();

  QVRef<CBaseRecord> record(new CBaseRecord());
  CFStringRef key = CFStringCreateWithCString(nullptr, "count", kCFStringEncodingUTF8);
  record->SetField(key, tally->completions.load());
  out->recordValue = record->GetFieldInt(key);
  CFRelease(key);

  out->tasksRun = tally->runs.load();
  out->tasksCompleted = tally->completions.load();
  out->sum = tally->sum.load();
  tally = QVRef<Tally>();
  out->objectsAlive = sAlive.load();
  return rc;
}
