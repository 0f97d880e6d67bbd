// Server-side streams: cutting, the request and push deadlines, and the registry's watch
// that cuts a stream whose deadline has passed.
#include "CBaseServerStream.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "CBaseSocket.h"
#include "QVLog.h"
#include "QVThreadPool.h"

namespace {
// How often the watch looks at the deadlines while there are streams; with none it sleeps
// until one is accepted, so an idle server costs no wake-ups.
constexpr auto kWatchTick = std::chrono::milliseconds(100);
constexpr int64_t kNsPerMs = 1000000;
}  // namespace

// ---- streams ----

CBaseServerStream::CBaseServerStream(CBaseServerStreams* registry, CBaseSocket* socket, uint32_t requestLimitMs,
                                     uint32_t pushLimitMs)
    : fRegistry(registry), fRequestLimitMs(requestLimitMs), fPushLimitMs(pushLimitMs) {
  SetSocket(socket);
  // The limit is widened to 64 bits before it is multiplied: 30000 ms becomes 30,000,000,000 ns,
  // more than 32 bits can hold. A limit of 0 leaves fDeadline at 0, which means none.
  if (fRequestLimitMs != 0) fDeadline.store(Now() + int64_t(fRequestLimitMs) * kNsPerMs, std::memory_order_relaxed);
  fRegistry->AddRef();
  // Comes last, because the watch may call CutIfLate from its own thread as soon as the stream is
  // listed; socket and deadline must be set by then.
  fRegistry->Add(this);
}

CBaseServerStream::~CBaseServerStream() {
  // Out of the registry before the descriptor closes, so the watch never cuts a number
  // that the system has handed to another connection.
  fRegistry->Remove(this);
  // Only after Remove, which still needs the registry: this may be the last reference to it.
  fRegistry->Release();
}

int64_t CBaseServerStream::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Takes no lock itself: CutAll, CutOldestWaiting and the watch call it while they hold the
// registry's lock, which is not recursive.
void CBaseServerStream::Cut() {
  fCut.store(true, std::memory_order_relaxed);
  CBaseSocket* socket = GetSocket();
  int fd = socket ? socket->GetDescriptor() : -1;
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

int CBaseServerStream::Close() {
  Cut();
  return 0;
}

// Disarming here means that only the first byte of a request sets the deadline; a peer that sends
// its request byte by byte cannot push the end further away.
void CBaseServerStream::ByteArrived() {
  fArmed = false;
  if (fRequestLimitMs != 0) fDeadline.store(Now() + int64_t(fRequestLimitMs) * kNsPerMs, std::memory_order_relaxed);
}

int CBaseServerStream::ReadChunk(void* buffer, bool readAll, uint64_t* count) {
  int rc = CBaseStreamSocket::ReadChunk(buffer, readAll, count);
  if (fArmed && *count > 0) ByteArrived();
  return rc;
}

int CBaseServerStream::ReadChar(char* outChar) {
  int rc = CBaseStreamSocket::ReadChar(outChar);
  if (fArmed && rc == 0) ByteArrived();
  return rc;
}

void CBaseServerStream::ArmRequestDeadline() {
  fDeadline.store(0, std::memory_order_relaxed);
  fArmed = true;
}

void CBaseServerStream::StartPushDeadline() {
  // Without this, a byte read during the push would replace the push deadline with a request
  // deadline.
  fArmed = false;
  if (fPushLimitMs != 0) fDeadline.store(Now() + int64_t(fPushLimitMs) * kNsPerMs, std::memory_order_relaxed);
}

void CBaseServerStream::ClearDeadline() {
  fArmed = false;
  fDeadline.store(0, std::memory_order_relaxed);
}

bool CBaseServerStream::CutIfLate(int64_t now) {
  int64_t deadline = fDeadline.load(std::memory_order_relaxed);
  if (deadline == 0 || now < deadline) return false;
  // The stream stays listed until its destructor runs, so the deadline is zeroed to have later
  // rounds neither cut nor log it again.
  fDeadline.store(0, std::memory_order_relaxed);
  Cut();
  return true;
}

// ---- registry ----

void CBaseServerStreams::Add(CBaseServerStream* stream) {
  std::lock_guard<std::mutex> lock(fLock);
  fStreams.push_back(stream);
  if (fStreams.size() == 1) fChanged.notify_all();  // wakes a watch that slept with no streams
}

void CBaseServerStreams::Remove(CBaseServerStream* stream) {
  std::lock_guard<std::mutex> lock(fLock);
  auto it = std::find(fStreams.begin(), fStreams.end(), stream);
  if (it != fStreams.end()) fStreams.erase(it);
}

int32_t CBaseServerStreams::Count() {
  std::lock_guard<std::mutex> lock(fLock);
  return static_cast<int32_t>(fStreams.size());
}

// A stream that has shown the token counts until it is destroyed, cut or not, while one cut before
// that is in neither number. The two can therefore add up to less than Count.
void CBaseServerStreams::Counts(int32_t* shownToken, int32_t* waiting) {
  std::lock_guard<std::mutex> lock(fLock);
  *shownToken = 0;
  *waiting = 0;
  for (CBaseServerStream* s : fStreams) {
    if (s->HasShownToken())
      ++*shownToken;
    else if (!s->WasCut())
      ++*waiting;
  }
}

void CBaseServerStreams::CutOldestWaiting() {
  std::lock_guard<std::mutex> lock(fLock);
  for (CBaseServerStream* s : fStreams) {  // in the order accepted
    // A cut stream remains in the list for a while; without the WasCut test a second call would
    // pick the same one instead of the next oldest.
    if (!s->HasShownToken() && !s->WasCut()) {
      s->Cut();
      return;
    }
  }
}

void CBaseServerStreams::CutAll() {
  std::lock_guard<std::mutex> lock(fLock);
  for (CBaseServerStream* s : fStreams) s->Cut();
}

int CBaseServerStreams::StartWatch() {
  {
    std::lock_guard<std::mutex> lock(fLock);
    if (fWatchRunning) return 0;
    fWatchRunning = true;
    fStopWatch = false;
  }
  // Taken before the push, since the pool may run WatchLoop through to its Release before the push
  // returns.
  AddRef();  // the watch's own reference
  int rc = QVThreadPoolPush(&CBaseServerStreams::WatchLoop, this);
  if (rc != 0) {
    {
      std::lock_guard<std::mutex> lock(fLock);
      fWatchRunning = false;
    }
    Release();
    QV_LOG_EVENT(rc);
  }
  return rc;
}

void CBaseServerStreams::StopWatch() {
  std::unique_lock<std::mutex> lock(fLock);
  fStopWatch = true;
  fChanged.notify_all();
  // Returns at once when no watch runs. Otherwise the wait gives up fLock, which the loop needs in
  // order to see the flag and end.
  fChanged.wait(lock, [this] { return !fWatchRunning; });
}

uint64_t CBaseServerStreams::WatchRounds() {
  std::lock_guard<std::mutex> lock(fLock);
  return fWatchRounds;
}

void CBaseServerStreams::WatchLoop(void* context) {
  auto* self = static_cast<CBaseServerStreams*>(context);
  {
    std::unique_lock<std::mutex> lock(self->fLock);
    while (!self->fStopWatch) {
      if (self->fStreams.empty())
        self->fChanged.wait(lock, [self] { return self->fStopWatch || !self->fStreams.empty(); });
      else
        self->fChanged.wait_for(lock, kWatchTick);
      if (self->fStopWatch) break;
      ++self->fWatchRounds;
      // One time serves the whole round. With ticks at 200 and 300 ms, a deadline at 250 ms is
      // acted on at 300.
      const int64_t now = CBaseServerStream::Now();
      // The walk keeps fLock, so a stream's destructor waits in Remove and no pointer here goes
      // stale.
      for (CBaseServerStream* s : self->fStreams) {
        if (s->CutIfLate(now))
          QVLogWithParams(2, nullptr, 0, CFSTR("CBaseServer: a connection passed its time limit and was closed"));
      }
    }
    self->fWatchRunning = false;
    self->fChanged.notify_all();
  }
  // StopWatch may have returned already and its caller dropped the registry; the watch's own
  // reference keeps it alive up to this point.
  self->Release();
}
