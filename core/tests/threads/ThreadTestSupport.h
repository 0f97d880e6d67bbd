// Small synchronisation helpers for the thread tests, built on the standard library so
// that they do not depend on the primitives under test.
#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// A count that tests wait on: Add from any thread, WaitFor blocks until the count is
// reached or the time runs out.
class TestCounter {
 public:
  void Add(int n = 1) {
    std::lock_guard<std::mutex> lock(fMutex);
    fCount += n;
    fCond.notify_all();
  }
  bool WaitFor(int count, int ms = 10000) {
    std::unique_lock<std::mutex> lock(fMutex);
    return fCond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return fCount >= count; });
  }
  int Count() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCount;
  }

 private:
  std::mutex fMutex;
  std::condition_variable fCond;
  int fCount = 0;
};

// A gate that blocked threads wait at until it is opened.
class TestGate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(fMutex);
    fOpen = true;
    fCond.notify_all();
  }
  bool Pass(int ms = 10000) {
    std::unique_lock<std::mutex> lock(fMutex);
    return fCond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return fOpen; });
  }

 private:
  std::mutex fMutex;
  std::condition_variable fCond;
  bool fOpen = false;
};

// An ordered record of values written from several threads.
template <class T>
class TestLog {
 public:
  void Add(const T& value) {
    std::lock_guard<std::mutex> lock(fMutex);
    fValues.push_back(value);
  }
  std::vector<T> Values() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fValues;
  }

 private:
  std::mutex fMutex;
  std::vector<T> fValues;
};

// While it lives, the system refuses to create threads with default attributes: their
// default stack is made far larger than any address space can give.
class ThreadCreationRefused {
 public:
  ThreadCreationRefused() {
    pthread_getattr_default_np(&fSaved);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, static_cast<size_t>(1) << 45);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~ThreadCreationRefused() {
    pthread_setattr_default_np(&fSaved);
    pthread_attr_destroy(&fSaved);
  }
  ThreadCreationRefused(const ThreadCreationRefused&) = delete;
  ThreadCreationRefused& operator=(const ThreadCreationRefused&) = delete;

 private:
  pthread_attr_t fSaved;
};
