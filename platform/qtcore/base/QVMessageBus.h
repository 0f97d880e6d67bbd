// A message bus: a thread of its own that collects the messages sent to it per listener and
// hands each listener its messages in batches, in sending order, at most once per listener
// interval. The thread sleeps until a message comes or a held-back batch falls due, so an idle
// bus does not wake. Listeners are called outside every bus lock, on copies holding references, so a
// listener may add or remove listeners from its own message.
#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CBaseCore.h"

template <class T>
class QVMessageBus : public QThread, public CBaseCore {
 public:
  class IQVMessageBusListener : public CBaseCore {
   public:
    virtual void message(const std::vector<T>& messages) = 0;
  };

  QVMessageBus() { start(); }

  // Retains the listener and adds it with its interval (ms); wakes the thread.
  void addListener(IQVMessageBusListener* listener, int intervalMs) {
    if (!listener) return;
    listener->AddRef();
    auto entry = std::make_shared<Entry>();
    entry->listener = listener;
    entry->interval = intervalMs;
    {
      std::lock_guard<std::mutex> hold(fListLock);
      fEntries.push_back(entry);
    }
    wake();
  }

  // Removes the listener and drops its pending messages. Does not return while the bus thread is
  // inside that listener's message (unless called from within it); the bus's reference goes.
  void removeListener(IQVMessageBusListener* listener) {
    std::shared_ptr<Entry> removed;
    {
      std::lock_guard<std::mutex> hold(fListLock);
      auto it = std::find_if(fEntries.begin(), fEntries.end(), [&](const auto& e) { return e->listener == listener; });
      if (it == fEntries.end()) return;
      removed = *it;
      fEntries.erase(it);
    }
    {
      // The delivery lock is held by the bus thread for the length of a message call.
      std::unique_lock<std::recursive_mutex> delivering(removed->delivery, std::defer_lock);
      if (std::this_thread::get_id() != fBusThreadId.load()) delivering.lock();
      std::lock_guard<std::mutex> hold(removed->lock);
      removed->removed = true;
      removed->pending.clear();
    }
    listener->Release();
  }

  // Queues a copy of message for every listener (immediate: calls them now, on this thread).
  int sendMessage(const T& message, bool immediate) {
    if (immediate) return sendMessageImmediate(std::vector<T>{message}) ? 1 : 0;
    {
      std::lock_guard<std::mutex> hold(fListLock);
      for (auto& entry : fEntries) {
        std::lock_guard<std::mutex> entryHold(entry->lock);
        entry->pending.push_back(message);
      }
    }
    wake();
    return 0;
  }
  // Several messages at once, in order.
  int sendMessages(const std::vector<T>& messages) {
    if (messages.empty()) return 0;
    {
      std::lock_guard<std::mutex> hold(fListLock);
      for (auto& entry : fEntries) {
        std::lock_guard<std::mutex> entryHold(entry->lock);
        entry->pending.insert(entry->pending.end(), messages.begin(), messages.end());
      }
    }
    wake();
    return 0;
  }

  // Calls every listener with messages on this thread, ignoring intervals: true when there was one.
  bool sendMessageImmediate(const std::vector<T>& messages) {
    std::vector<std::shared_ptr<Entry>> entries = snapshot();
    for (auto& entry : entries) {
      std::lock_guard<std::recursive_mutex> delivering(entry->delivery);
      if (!isRemoved(*entry)) entry->listener->message(messages);
      entry->listener->Release();
    }
    return !entries.empty();
  }

  // Delivers what is pending now, without regard to intervals, then returns.
  void flush() { dispatch(true); }

  // How many times the bus thread has woken to dispatch (tests: an idle bus does not wake).
  int64_t wakeupsForTesting() const { return fWakeups.load(std::memory_order_relaxed); }

  // Stops the thread (waits for it, without a time limit); a second call does nothing.
  void shutdown() {
    if (fStop.exchange(true)) return;
    wake();
    wait();
  }

 protected:
  ~QVMessageBus() override {
    shutdown();
    std::lock_guard<std::mutex> hold(fListLock);
    for (auto& entry : fEntries) entry->listener->Release();
    fEntries.clear();
  }

  void run() override {
    fBusThreadId = std::this_thread::get_id();
    while (!fStop.load()) {
      fWakeups.fetch_add(1, std::memory_order_relaxed);
      const std::chrono::steady_clock::time_point due = dispatch(false);
      // A message sent or a listener added after the dispatch sets fWoken under the lock, so it
      // is never missed; without held-back messages there is nothing to wake for.
      std::unique_lock<std::mutex> hold(fWakeLock);
      const auto woken = [this] { return fWoken; };
      if (due == kNothingDue) fWakeCondition.wait(hold, woken);
      else fWakeCondition.wait_until(hold, due, woken);
      fWoken = false;
    }
    dispatch(true);
  }

 private:
  struct Entry {
    IQVMessageBusListener* listener = nullptr;
    int interval = 0;
    std::chrono::steady_clock::time_point last{};
    std::vector<T> pending;
    std::mutex lock;
    std::recursive_mutex delivery;
    bool removed = false;  // guarded by lock
  };

  static bool isRemoved(Entry& entry) {
    std::lock_guard<std::mutex> hold(entry.lock);
    return entry.removed;
  }

  std::vector<std::shared_ptr<Entry>> snapshot() {
    std::lock_guard<std::mutex> hold(fListLock);
    for (auto& entry : fEntries) entry->listener->AddRef();
    return fEntries;
  }

  void wake() {
    {
      std::lock_guard<std::mutex> hold(fWakeLock);
      fWoken = true;
    }
    fWakeCondition.notify_all();
  }

  static constexpr std::chrono::steady_clock::time_point kNothingDue = std::chrono::steady_clock::time_point::max();

  // Delivers each listener's pending messages whose interval has passed (all of them when
  // ignoreIntervals); answers when the earliest batch held back by its interval falls due, or
  // kNothingDue when none is held back.
  std::chrono::steady_clock::time_point dispatch(bool ignoreIntervals) {
    const auto now = std::chrono::steady_clock::now();
    auto due = kNothingDue;
    std::vector<std::pair<std::shared_ptr<Entry>, std::vector<T>>> collected;
    {
      std::lock_guard<std::mutex> hold(fListLock);
      for (auto& entry : fEntries) {
        std::lock_guard<std::mutex> entryHold(entry->lock);
        if (entry->pending.empty()) continue;
        const auto next = entry->last + std::chrono::milliseconds(entry->interval);
        if (!ignoreIntervals && now < next) {
          due = std::min(due, next);
          continue;
        }
        entry->listener->AddRef();
        collected.emplace_back(entry, std::move(entry->pending));
        entry->pending.clear();
        entry->last = now;
      }
    }
    for (auto& [entry, messages] : collected) {
      {
        std::lock_guard<std::recursive_mutex> delivering(entry->delivery);
        if (!isRemoved(*entry)) entry->listener->message(messages);
      }
      entry->listener->Release();
    }
    return due;
  }

  std::mutex fListLock;
  std::vector<std::shared_ptr<Entry>> fEntries;  // guarded by fListLock
  std::atomic<bool> fStop{false};
  std::atomic<std::thread::id> fBusThreadId{};
  std::mutex fWakeLock;
  std::condition_variable fWakeCondition;
  bool fWoken = false;  // guarded by fWakeLock
  std::atomic<int64_t> fWakeups{0};
};
