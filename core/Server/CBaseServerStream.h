// Server ends of accepted connections: cut (shut down, never closed under another thread),
// counted against the server's cap and watched for the deadline of a request or a push.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "CBaseStreamSocket.h"

class CBaseServerStreams;

class CBaseServerStream : public CBaseStreamSocket {
 public:
  // Holds socket and registry; adds itself to the registry. The deadline of the first
  // request starts here, at accept: a peer that stays silent holds its place no longer.
  CBaseServerStream(CBaseServerStreams* registry, CBaseSocket* socket, uint32_t requestLimitMs, uint32_t pushLimitMs);
  ~CBaseServerStream() override;

  int ReadChunk(void* buffer, bool readAll, uint64_t* count) override;
  int ReadChar(char* outChar) override;
  // Cuts the connection; the descriptor is closed when the stream goes away.
  int Close() override;
  // Shuts both directions down: the peer sees the end, blocked reads and writes here fail.
  void Cut();
  bool WasCut() const { return fCut.load(std::memory_order_relaxed); }
  // The peer's first request carried the token (or none is asked): from now on the stream
  // counts against the server's cap, no longer against the cap of those still to show it.
  void TokenShown() { fTokenShown.store(true, std::memory_order_relaxed); }
  bool HasShownToken() const { return fTokenShown.load(std::memory_order_relaxed); }

  // The request deadline starts with the next byte that arrives (idle time before a request
  // is not limited); the push deadline starts now. Both end with ClearDeadline.
  void ArmRequestDeadline();
  void StartPushDeadline();
  void ClearDeadline();
  // Called by the registry's watch: cuts the stream when its deadline lies before now.
  bool CutIfLate(int64_t now);

  static int64_t Now();  // steady clock, nanoseconds

 private:
  void ByteArrived();

  CBaseServerStreams* fRegistry;
  const uint32_t fRequestLimitMs;
  const uint32_t fPushLimitMs;
  std::atomic<int64_t> fDeadline{0};  // 0: none
  bool fArmed = false;                // owner thread only
  std::atomic<bool> fCut{false};
  std::atomic<bool> fTokenShown{false};
};

class CBaseServerStreams : public CBaseCore {
 public:
  CBaseServerStreams() = default;
  ~CBaseServerStreams() override = default;

  int32_t Count();
  // Streams that have shown the token, and those not cut that have not yet.
  void Counts(int32_t* shownToken, int32_t* waiting);
  // Cuts the longest-open stream that has not shown the token and is not cut yet.
  void CutOldestWaiting();
  void CutAll();
  // Runs the deadline watch on the shared pool until StopWatch, which waits for its end.
  // With no streams the watch sleeps until one is added.
  int StartWatch();
  void StopWatch();
  // Times the watch has woken to look at the deadlines (for tests).
  uint64_t WatchRounds();

 private:
  friend class CBaseServerStream;
  void Add(CBaseServerStream* stream);
  void Remove(CBaseServerStream* stream);
  static void WatchLoop(void* context);

  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<CBaseServerStream*> fStreams;
  bool fWatchRunning = false;
  bool fStopWatch = false;
  uint64_t fWatchRounds = 0;
};
