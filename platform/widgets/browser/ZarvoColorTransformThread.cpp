// The colour transform thread: its queue, the callback guard and the bounded shutdown. The
// thread is detached and shares its state, so a thread left behind at shutdown touches nothing
// that is freed.
#include "ZarvoColorTransformThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "QVImageColorTransform.h"
#include "QVLog.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserResizer.h"

namespace {

// Runs picture conversions one at a time on a detached thread, which transformAsync starts when
// there is none. A request moves from the queue into the loop, is resized and converted with no
// lock held, then stored in its cache and reported through done. gTransformLock guards which state
// is current, and the state's own lock guards its queue and flags; the two are never held together
// here. Once stop is set a state is finished: shutdown detaches it from gTransformState, so a
// later request gets a new state and thread.
struct TransformRequest {
  QVExploreKey key;
  QImage picture;
  int serial = 0;
  QVColorProfileRef profile = nullptr;
  QString displayProfile;
  ZarvoBrowserCache* cache = nullptr;
  QSize size;
  ZarvoBrowserRenderContext* context = nullptr;
  ZarvoColorTransformThread::Done done;
};

// Releases the references a request holds; outside every lock (the last release of a cache
// joins its resize threads).
void TransformRelease(TransformRequest& request) {
  if (request.profile) QVColorProfileRelease(request.profile);
  if (request.cache) request.cache->Release();
  request.profile = nullptr;
  request.cache = nullptr;
}

struct TransformState {
  std::mutex lock;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<TransformRequest> queue;
  bool stop = false;
  bool exited = false;
  // The request running: its cache, whether its callbacks were removed, whether they run now.
  ZarvoBrowserCache* running = nullptr;
  bool runningCancelled = false;
  // Set under the same lock as the decision to call back, so removeCallbacks either cancels in
  // time or sees the callback and waits for it.
  bool inCallback = false;
  std::function<void(const QVExploreKey&)> hook;
};

std::mutex gTransformLock;  // guards gTransformState and gTransformHook
std::shared_ptr<TransformState> gTransformState;
std::function<void(const QVExploreKey&)> gTransformHook;
bool gTransformLeftBehindLogged = false;
// True only on the transform thread while it is inside a callback. removeCallbacks and shutdown
// test it to avoid waiting for their own thread, which would never end.
thread_local bool tInTransformCallback = false;

QImage TransformPicture(const TransformRequest& request) {
  QImage out = ZarvoBrowserResizer::resize(request.picture, request.size);
  if (out.isNull()) return out;
  if (QVColorProfileRef target = QVImageColorTransform::createProfileNamed(request.displayProfile)) {
    QImage converted = out;
    // The conversion works on a copy, so when it fails the fitted picture is returned with its
    // colours unchanged.
    if (QVImageColorTransform::convert(request.profile, target, &converted) == 0) out = converted;
    QVColorProfileRelease(target);
  }
  return out;
}

void TransformLoop(std::shared_ptr<TransformState> state) {
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), ZarvoColorTransformThread::kNice);
  for (;;) {
    TransformRequest request;
    std::function<void(const QVExploreKey&)> hook;
    {
      std::unique_lock<std::mutex> locker(state->lock);
      state->wake.wait(locker, [&] { return state->stop || !state->queue.empty(); });
      if (state->stop) break;
      request = std::move(state->queue.front());
      state->queue.pop_front();
      // Published under the lock that popped the request, so removeCallbacks finds it either in
      // the queue or here, with no gap between.
      state->running = request.cache;
      state->runningCancelled = false;
      hook = state->hook;
    }
    if (hook) hook(request.key);
    const QImage picture = TransformPicture(request);
    bool call = false;
    {
      std::lock_guard<std::mutex> locker(state->lock);
      // Decided after the slow conversion, so a cancel or stop that arrived meanwhile prevents
      // both the store and done.
      call = !state->stop && !state->runningCancelled;
      state->inCallback = call;
    }
    if (call) {
      tInTransformCallback = true;
      // A failed resize skips only the store; done is still called.
      if (!picture.isNull()) {
        request.cache->storePicture(request.key, picture, request.size, request.serial, QString(), request.context);
      }
      if (request.done) request.done(request.key, request.serial);
      tInTransformCallback = false;
    }
    {
      std::lock_guard<std::mutex> locker(state->lock);
      state->inCallback = false;
      state->running = nullptr;
      state->idle.notify_all();
    }
    // The request's references go last, after running is cleared. pending can already answer 0, or
    // removeCallbacks return, while this request still holds its cache.
    TransformRelease(request);
  }
  std::deque<TransformRequest> dropped;
  {
    std::lock_guard<std::mutex> locker(state->lock);
    dropped.swap(state->queue);
  }
  for (TransformRequest& request : dropped) TransformRelease(request);
  std::lock_guard<std::mutex> locker(state->lock);
  // Set only once the leftover requests are released, so a shutdown that sees it knows the loop
  // has nothing left to do.
  state->exited = true;
  state->idle.notify_all();
}

// The running thread's state, started when there is none.
std::shared_ptr<TransformState> TransformStarted() {
  std::lock_guard<std::mutex> locker(gTransformLock);
  if (!gTransformState) {
    auto state = std::make_shared<TransformState>();
    state->hook = gTransformHook;
    std::thread(TransformLoop, state).detach();
    gTransformState = state;
  }
  return gTransformState;
}

// Unlike TransformStarted this never starts a thread, so it may return null and the callers test
// for that.
std::shared_ptr<TransformState> TransformCurrent() {
  std::lock_guard<std::mutex> locker(gTransformLock);
  return gTransformState;
}

}  // namespace

bool ZarvoColorTransformThread::transformAsync(const QVExploreKey& key, const QImage& picture, int serial,
                                               QVColorProfileRef profile, const QString& displayProfile,
                                               ZarvoBrowserCache* cache, const QSize& size,
                                               ZarvoBrowserRenderContext* context, Done done) {
  if (!cache || !ZarvoBrowserResizer::acceptable(picture, size)) return false;
  std::shared_ptr<TransformState> state = TransformStarted();
  TransformRequest request{key, picture, serial, profile, displayProfile, cache, size, context, std::move(done)};
  // Both references are taken before queueing, because the thread may finish and release the
  // request as soon as the lock is free.
  cache->AddRef();
  if (profile) QVColorProfileRetain(profile);
  {
    std::lock_guard<std::mutex> locker(state->lock);
    if (!state->stop) {
      state->queue.push_back(std::move(request));
      state->wake.notify_one();
      return true;
    }
  }
  // Reached when shutdown set stop between fetching the state and locking it; the references taken
  // above are given back.
  TransformRelease(request);
  return false;
}

void ZarvoColorTransformThread::removeCallbacks(ZarvoBrowserCache* cache) {
  std::shared_ptr<TransformState> state = TransformCurrent();
  if (!state || !cache) return;
  std::deque<TransformRequest> dropped;
  {
    std::unique_lock<std::mutex> locker(state->lock);
    for (auto it = state->queue.begin(); it != state->queue.end();) {
      if (it->cache == cache) {
        // Moved aside rather than released here, since the state's lock is held.
        dropped.push_back(std::move(*it));
        it = state->queue.erase(it);
      } else {
        ++it;
      }
    }
    if (state->running == cache) {
      state->runningCancelled = true;
      if (!tInTransformCallback) {
        // Waits for callbacks only, not for a conversion: a request still converting is already
        // cancelled, so the wait ends at once.
        state->idle.wait(locker, [&] { return !(state->running == cache && state->inCallback); });
      }
    }
  }
  for (TransformRequest& request : dropped) TransformRelease(request);
}

void ZarvoColorTransformThread::shutdown() {
  std::shared_ptr<TransformState> state;
  {
    std::lock_guard<std::mutex> locker(gTransformLock);
    // Detached first, so requests made from now on start a fresh thread while this one winds down.
    state.swap(gTransformState);
  }
  if (!state) return;
  std::deque<TransformRequest> dropped;
  bool exited = false;
  {
    std::unique_lock<std::mutex> locker(state->lock);
    state->stop = true;
    dropped.swap(state->queue);
    state->wake.notify_all();
    if (tInTransformCallback) {
      exited = false;  // called from a callback: the thread leaves when it returns
    } else {
      exited = state->idle.wait_for(locker, std::chrono::milliseconds(kShutdownWaitMs),
                                    [&] { return state->exited; });
    }
  }
  for (TransformRequest& request : dropped) TransformRelease(request);
  if (!exited && !tInTransformCallback) {
    std::lock_guard<std::mutex> locker(gTransformLock);
    if (!gTransformLeftBehindLogged) {
      gTransformLeftBehindLogged = true;
      QVLogUTF8("The colour transform thread was still busy at shutdown and was left behind.\n");
    }
  }
}

int ZarvoColorTransformThread::pending() {
  std::shared_ptr<TransformState> state = TransformCurrent();
  if (!state) return 0;
  std::lock_guard<std::mutex> locker(state->lock);
  // running is null only when idle, because transformAsync refuses a null cache. Two queued and
  // one running give 3.
  return static_cast<int>(state->queue.size()) + (state->running ? 1 : 0);
}

void ZarvoColorTransformThread::setTestHook(std::function<void(const QVExploreKey&)> hook) {
  std::shared_ptr<TransformState> state;
  {
    std::lock_guard<std::mutex> locker(gTransformLock);
    // Kept for threads started later; the current one gets its copy below and uses it from its
    // next request on.
    gTransformHook = hook;
    state = gTransformState;
  }
  if (!state) return;
  std::lock_guard<std::mutex> locker(state->lock);
  state->hook = std::move(hook);
}
