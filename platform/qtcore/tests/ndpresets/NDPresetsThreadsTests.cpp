// The preset service's category and style writes from two threads at once: every one is kept
// across a reopening, each style a member of the category it was saved in, and every write is told
// on the bus once; a listener removed while a delivery to it is under way (from another thread or
// from inside its own message) hears nothing after the removal.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"

namespace {

// Both tests start the shared service on a folder inside a temporary directory, listen on its bus
// and save categories through it. The first lets two threads write side by side, waits until the
// bus has told of the writes, then shuts the service down and starts it again on the same folder
// to read them back. The second blocks a listener inside its first delivery, has it removed, and
// uses another listener to learn when a later write has gone round. What listeners collect is
// guarded by their own mutexes, because deliveries and the test may run on different threads.
constexpr int kNDThreadsEach = 40;

// Counts the bus's messages of one kind.
class NDThreadsListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  void message(const std::vector<QVNDServiceMsg>& messages) override {
    // A kind not seen before starts at zero in the map, so its first message makes it 1.
    std::lock_guard<std::mutex> hold(lock);
    for (const QVNDServiceMsg& msg : messages) ++kinds[msg.kind];
    arrived.notify_all();
  }
  bool waitFor(int kind, int count) {
    std::unique_lock<std::mutex> hold(lock);
    // The predicate runs with the lock held and is met by count or more; false means that 60
    // seconds passed first.
    return arrived.wait_for(hold, std::chrono::seconds(60), [&] { return kinds[kind] >= count; });
  }
  std::mutex lock;
  std::condition_variable arrived;
  std::map<int, int> kinds;
};

// Returns the service's own result code, 0 for success, so that callers can assert on it in their
// own body.
int NDThreadsStart(const QString& folder) {
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = QVQtPath(folder);
  return QVNDService::sharedInstance()->initialize(params.get());
}

TEST(NDPresetsThreads, WritesFromTwoThreadsAreAllKept) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString folder = home.path() + QStringLiteral("/NDService");
  ASSERT_EQ(NDThreadsStart(folder), 0);
  QVNDService* service = QVNDService::sharedInstance();
  QVRef<NDThreadsListener> listener(new NDThreadsListener());
  service->addListener(listener.get());
  // Raised from both writers, hence atomic; the count is checked on the main thread after the
  // joins.
  std::atomic<int> failures{0};
  auto writer = [&](int side) {
    for (int i = 0; i < kNDThreadsEach; ++i) {
      // The side is part of the identifier, so the threads never write the same record: side 1
      // begins with cat-1-0, side 2 with cat-2-0.
      const QString uuid = QStringLiteral("cat-%1-%2").arg(side).arg(i);
      QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
      category->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
      category->setUuid(uuid);
      category->setName(uuid);
      if (service->saveCategory(category.get(), QString()) != 0) ++failures;
      QVRef<QVNDPresetWrapper> style(new QVNDPresetWrapper(QByteArray("{}"), QString()));
      style->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
      style->setUuid(QStringLiteral("style-%1-%2").arg(side).arg(i));
      style->setName(QStringLiteral("Style %1 %2").arg(side).arg(i));
      // The category with this identifier was saved just above by the same thread, so the style
      // never refers to one still to come.
      style->setCategories({uuid});
      if (service->savePreset(style.get(), true, QString()) != 0) ++failures;
    }
  };
  std::thread first(writer, 1), second(writer, 2);
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
  // Two writers of 40 rounds make 80 category messages, and the next line waits for 80 style
  // messages.
  EXPECT_TRUE(listener->waitFor(QVNDService::kMsgCategorySaved, 2 * kNDThreadsEach));
  EXPECT_TRUE(listener->waitFor(QVNDService::kMsgPresetSaved, 2 * kNDThreadsEach));
  service->removeListener(listener.get());
  QVNDService::shutdown();
  service->resetForTesting();

  // The same folder is opened again, so the reads below depend on what the two writers left in it.
  ASSERT_EQ(NDThreadsStart(folder), 0);
  for (int side = 1; side <= 2; ++side)
    for (int i = 0; i < kNDThreadsEach; ++i) {
      QVNDPresetCategory* category = nullptr;
      ASSERT_EQ(service->getCategoryCopy(QVNDPresetWrapper::kUsageFilterPreset,
                                         QStringLiteral("cat-%1-%2").arg(side).arg(i), QString(), category),
                0);
      ASSERT_NE(category, nullptr) << side << " " << i;
      QList<QVNDPresetWrapper*> styles;
      ASSERT_EQ(service->presetsByCategoryCopy(category, false, styles), 0);
      // Each category got one style; stopping here on another size also keeps the index below in
      // range.
      ASSERT_EQ(styles.size(), 1);
      EXPECT_EQ(styles[0]->name(), QStringLiteral("Style %1 %2").arg(side).arg(i));
      // The copies handed out through out-parameters are the caller's to release.
      styles[0]->Release();
      category->Release();
    }
  QVNDService::shutdown();
  service->resetForTesting();
}

// Holds its first delivery until released; with removeItself it takes itself off the bus from
// inside that delivery.
class NDHoldingListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  explicit NDHoldingListener(bool removeItself) : fRemoveItself(removeItself) {}
  void message(const std::vector<QVNDServiceMsg>&) override {
    std::unique_lock<std::mutex> hold(lock);
    ++deliveries;
    if (deliveries == 1) {
      entered = true;
      changed.notify_all();
      // Waiting gives up the lock, which lets the test take it to set released; the time limit
      // ends the wait if nobody does.
      changed.wait_for(hold, std::chrono::seconds(60), [&] { return released; });
      // The removal on the other thread waits for this delivery to end.
      removedDuringDelivery = removeReturned.load();
    }
    // The flag is set before the call, so the removal is asked for once at most, and the lock is
    // dropped first so that it is not held while the service runs.
    if (fRemoveItself && !removedItself) {
      removedItself = true;
      hold.unlock();
      QVNDService::sharedInstance()->removeListener(this);
    }
  }
  std::mutex lock;
  std::condition_variable changed;
  int deliveries = 0;
  bool entered = false;
  bool released = false;
  bool removedItself = false;
  bool removedDuringDelivery = false;
  // Set by the removing thread without taking the lock, hence atomic, unlike the plain fields
  // around it.
  std::atomic<bool> removeReturned{false};

 private:
  const bool fRemoveItself;
};

void NDThreadsSaveCategory(const QString& uuid) {
  QVRef<QVNDPresetCategory> category(new QVNDPresetCategory());
  category->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
  category->setUuid(uuid);
  category->setName(uuid);
  EXPECT_EQ(QVNDService::sharedInstance()->saveCategory(category.get(), QString()), 0);
}

TEST(NDPresetsThreads, AListenerRemovedDuringADeliveryHearsNothingAfterwards) {
  // The first round removes the listener from another thread, the second from inside its own
  // delivery.
  for (bool removeItself : {false, true}) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(NDThreadsStart(home.path() + QStringLiteral("/NDService")), 0);
    QVNDService* service = QVNDService::sharedInstance();
    QVRef<NDHoldingListener> held(new NDHoldingListener(removeItself));
    QVRef<NDThreadsListener> witness(new NDThreadsListener());
    service->addListener(held.get());
    service->addListener(witness.get());
    NDThreadsSaveCategory(QStringLiteral("first"));
    {
      // The removal must not start before the delivery is under way, or the round would test an
      // ordinary removal.
      std::unique_lock<std::mutex> hold(held->lock);
      ASSERT_TRUE(held->changed.wait_for(hold, std::chrono::seconds(60), [&] { return held->entered; }));
    }
    std::thread remover;
    if (!removeItself)
      remover = std::thread([&] {
        service->removeListener(held.get());
        held->removeReturned = true;
      });
    {
      std::lock_guard<std::mutex> hold(held->lock);
      held->released = true;
      held->changed.notify_all();
    }
    // Joined only after the release: the removal waits for the delivery, which itself waits for
    // released. The self-removing round starts no thread, so there is nothing to join.
    if (remover.joinable()) remover.join();
    // Once the witness has heard a later write, the removed listener would have too.
    NDThreadsSaveCategory(QStringLiteral("second"));
    EXPECT_TRUE(witness->waitFor(QVNDService::kMsgCategorySaved, 2)) << removeItself;
    {
      std::lock_guard<std::mutex> hold(held->lock);
      EXPECT_EQ(held->deliveries, 1) << removeItself;
      // Tells something only in the round with the removing thread; in the other one
      // removeReturned stays false.
      EXPECT_FALSE(held->removedDuringDelivery) << removeItself;
    }
    service->removeListener(witness.get());
    QVNDService::shutdown();
    service->resetForTesting();
  }
}

}  // namespace
