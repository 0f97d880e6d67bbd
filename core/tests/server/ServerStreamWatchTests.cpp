// The deadline watch of the server's streams: it sleeps while no stream is open (an idle
// server costs no wake-ups), wakes for the first stream and cuts it when its deadline passes.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CBaseServerStream.h"
#include "CBaseSocket.h"

namespace {
bool WaitUntilCut(CBaseServerStream* stream, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!stream->WasCut() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return stream->WasCut();
}
}  // namespace

TEST(ServerStreamWatch, SleepsWithoutStreamsAndCutsALateOne) {
  QVRef<CBaseServerStreams> streams(new CBaseServerStreams);
  ASSERT_EQ(streams->StartWatch(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(streams->WatchRounds(), 0u) << "the watch woke with no stream open";

  {
    QVRef<CBaseSocket> socket(new CBaseSocket);
    // A first request must come within 100 ms of the accept; none does.
    QVRef<CBaseServerStream> stream(new CBaseServerStream(streams.get(), socket.get(), 100, 0));
    EXPECT_TRUE(WaitUntilCut(stream.get(), std::chrono::seconds(5)));
  }
  const uint64_t rounds = streams->WatchRounds();
  EXPECT_GT(rounds, 0u);
  // The last stream is gone: at most the turn already waiting runs, then the watch sleeps.
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_LE(streams->WatchRounds(), rounds + 1);
  streams->StopWatch();
}
