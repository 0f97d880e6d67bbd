// The extras roots are fetched once under a lock while several threads ask at the same time.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HMAssetMgr.h"
#include "HMUtils.h"
#include "ZelkTestSupport.h"

namespace {

// Eight threads, held back until all are created, ask together whether paths lie under the factory
// or the user extras root, and a shared atomic counter collects wrong answers, checked after the
// join.
TEST(ExtrasThreads, EightThreadsWhileTheRootsAreFirstFetched) {
  zelktest::TempHome home("zelk-extras");
  QVQtPath factory = HMAssetMgr::sharedInstance()->extrasPath(false);
  QVQtPath user = HMAssetMgr::sharedInstance()->extrasPath(true);
  ASSERT_FALSE(factory.isEmpty());
  ASSERT_FALSE(user.isEmpty());
  const QVQtPath inFactory(factory.path() + "/Borders/frame.png"), inUser(user.path() + "/Textures/paper.png");
  // Shares the factory root's text as a prefix but is another folder, so a bare string-prefix test
  // would wrongly accept it.
  const QVQtPath sibling(factory.path() + "2/frame.png");
  std::atomic<int> wrong{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < 200; ++i) {
        // Alternates the root by turn and thread: at i = 0, thread 0 asks for the user root and
        // thread 1 for the factory one.
        bool user = (t + i) % 2 == 0;
        if (HMUtils::isExtrasPath(user ? inUser : inFactory, user) != true) ++wrong;
        if (HMUtils::isExtrasPath(user ? inFactory : inUser, user) != false) ++wrong;
        if (HMUtils::isExtrasPath(sibling, false)) ++wrong;
      }
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
