// The browse grid's filmstrip leader on its own: what reloads the strip (a new result view, a
// change of the video flag) and what does not, the result view retained once, the answers
// without a grid, and its follower read from other threads while the main thread swaps it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BRFilmstripLeader.h"
#include "QVExploreResultView.h"

namespace {

// A strip that counts what the leader told it.
class CountingStrip : public IFilmstripFollower {
 public:
  void datasetChanged() override { ++reloads; }
  void newImageAvailable(const QVExploreKey&) override {}
  void itemChanged(const QVExploreKey&) override {}
  void itemMetadataChanged(const QVExploreKey&) override {}
  void rekey(const QVExploreKey&, const QVExploreKey&) override {}
  int reloads = 0;
};

// Reloads: a new view and each change of the video flag reload the strip; the same flag does not;
// without a strip nothing is told.
TEST(FilmstripLeader, Reloads) {
  auto* leader = new BRFilmstripLeader(nullptr, nullptr, nullptr);
  CountingStrip strip;
  auto* view = new QVExploreResultView();
  struct Row {
    const char* what;
    bool attached;
    int act;  // 0 set the view, 1 show videos, 2 hide videos
    int reloads;
  } rows[] = {
      {"videos shown at construction: showing them again", true, 1, 0},
      {"hiding videos", true, 2, 1},
      {"hiding them again", true, 2, 0},
      {"a result view", true, 0, 1},
      {"the same view again", true, 0, 1},
      {"showing videos with no strip attached", false, 1, 0},
  };
  for (const Row& row : rows) {
    leader->setFollower(row.attached ? &strip : nullptr);
    strip.reloads = 0;
    if (row.act == 0)
      leader->setDatasetView(view);
    else
      leader->setShowVideos(row.act == 1);
    EXPECT_EQ(strip.reloads, row.reloads) << row.what;
  }
  EXPECT_EQ(leader->datasetView(), view);
  // The view is held once: the test's reference and the leader's.
  view->AddRef();
  EXPECT_EQ(view->Release(), 2) << "the same view set twice is retained once";
  leader->setDatasetView(nullptr);
  EXPECT_EQ(view->Release(), 0);
  EXPECT_TRUE(leader->showVideos());
  leader->Release();
}

// Without a grid or a browse controller: no location, no pictures, no photo facts, no edit
// handler, and the strip's selection and cache hints change nothing.
TEST(FilmstripLeader, WithoutGrid) {
  auto* leader = new BRFilmstripLeader(nullptr, nullptr, nullptr);
  const QVExploreKey key(1, 2);
  bool available = true;
  int serial = -1;
  EXPECT_FALSE(leader->location().isValid());
  EXPECT_TRUE(leader->image(key, QSize(80, 80), nullptr, false, available, serial).isNull());
  EXPECT_FALSE(leader->isContainer(key));
  EXPECT_FALSE(leader->isVideo(key));
  EXPECT_EQ(leader->serial(key), 0);
  EXPECT_EQ(leader->editHandler(), nullptr);
  leader->setCacheHints({key});
  leader->Release();
}

// The preview service's threads read the follower while the main thread attaches and detaches it.
TEST(FilmstripLeader, FollowerReadAcrossThreads) {
  auto* leader = new BRFilmstripLeader(nullptr, nullptr, nullptr);
  CountingStrip strip;
  std::atomic<bool> stop{false};
  std::atomic<int> seen{0};
  std::thread reader([&] {
    while (!stop.load()) {
      if (leader->follower() == &strip) seen.fetch_add(1);
    }
  });
  for (int i = 0; i < 20000; ++i) leader->setFollower(i % 2 ? nullptr : &strip);
  stop.store(true);
  reader.join();
  leader->setFollower(nullptr);
  EXPECT_EQ(leader->follower(), nullptr);
  leader->Release();
}

}  // namespace
