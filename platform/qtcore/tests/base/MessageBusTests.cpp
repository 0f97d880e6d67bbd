// The message bus's thread: every message reaches its listener in order, a batch held back by the
// listener's interval still comes once the interval has passed, and an idle bus does not wake.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "QVMessageBus.h"

namespace {

using Bus = QVMessageBus<int>;
using Clock = std::chrono::steady_clock;

// Records every message it is handed, with the time its batch came; tests wait on its condition.
class Recorder : public Bus::IQVMessageBusListener {
 public:
  void message(const std::vector<int>& messages) override {
    std::lock_guard<std::mutex> hold(fLock);
    fBatches.push_back({Clock::now(), messages});
    for (int m : messages) fMessages.push_back(m);
    fChanged.notify_all();
  }
  // True when at least count messages have come within timeoutMs.
  bool waitFor(size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> hold(fLock);
    return fChanged.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return fMessages.size() >= count; });
  }
  std::vector<int> messages() {
    std::lock_guard<std::mutex> hold(fLock);
    return fMessages;
  }
  Clock::time_point lastBatchTime() {
    std::lock_guard<std::mutex> hold(fLock);
    return fBatches.empty() ? Clock::time_point() : fBatches.back().first;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<std::pair<Clock::time_point, std::vector<int>>> fBatches;
  std::vector<int> fMessages;
};

// Owns one bus and one recorder (both reference counted) for a test.
struct BusWithRecorder {
  explicit BusWithRecorder(int intervalMs) : bus(new Bus()), recorder(new Recorder()) {
    bus->addListener(recorder, intervalMs);
  }
  ~BusWithRecorder() {
    bus->removeListener(recorder);
    bus->Release();
    recorder->Release();
  }
  Bus* bus;
  Recorder* recorder;
};

TEST(MessageBus, HeldBackBatchesComeAfterTheirInterval) {
  for (const int intervalMs : {0, 40, 150}) {
    SCOPED_TRACE(intervalMs);
    BusWithRecorder fixture(intervalMs);
    const Clock::time_point first = Clock::now();
    fixture.bus->sendMessage(1, false);
    ASSERT_TRUE(fixture.recorder->waitFor(1, 5000));
    // Sent just after a batch: held back until the interval has passed, then delivered together.
    fixture.bus->sendMessage(2, false);
    fixture.bus->sendMessages({3, 4});
    ASSERT_TRUE(fixture.recorder->waitFor(4, 5000)) << "a batch held back by its interval never came";
    EXPECT_EQ(fixture.recorder->messages(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_GE(fixture.recorder->lastBatchTime() - first, std::chrono::milliseconds(intervalMs));
  }
}

TEST(MessageBus, IdleBusDoesNotWake) {
  BusWithRecorder fixture(300);
  fixture.bus->sendMessage(1, false);
  ASSERT_TRUE(fixture.recorder->waitFor(1, 5000));
  // A batch held back by the interval wakes the thread once it falls due, not every few ms.
  const int64_t beforeHeld = fixture.bus->wakeupsForTesting();
  fixture.bus->sendMessage(2, false);
  ASSERT_TRUE(fixture.recorder->waitFor(2, 5000));
  EXPECT_LE(fixture.bus->wakeupsForTesting() - beforeHeld, 3) << "the bus polled while the batch was held back";
  // Nothing pending: let the last pass end, then no wake-up over 2 s of waiting on the recorder.
  EXPECT_FALSE(fixture.recorder->waitFor(3, 200));
  const int64_t idle = fixture.bus->wakeupsForTesting();
  EXPECT_FALSE(fixture.recorder->waitFor(3, 2000));
  EXPECT_EQ(fixture.bus->wakeupsForTesting(), idle);
  fixture.bus->sendMessage(3, false);
  ASSERT_TRUE(fixture.recorder->waitFor(3, 5000));
  EXPECT_GT(fixture.bus->wakeupsForTesting(), idle);
}

}  // namespace
