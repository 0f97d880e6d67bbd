// Catalogue sessions: a read session sees one snapshot while the writer commits on another
// thread; a write session's writes are stored and announced only at its commit, and a session
// let go without commit leaves nothing and announces nothing.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "CatalogServiceTest.h"
#include "QVExploreParams.h"
#include "QVExplorePhoto.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVExploreSortParams.h"

namespace {

class Recorder : public QVExploreService::IListener {
 public:
  void message(const QList<_QVExploreServiceChange>& changes) override {
    std::lock_guard<std::mutex> hold(lock);
    count += int(changes.size());
  }
  int received() {
    std::lock_guard<std::mutex> hold(lock);
    return count;
  }
  std::mutex lock;
  int count = 0;
};

class CatalogSessions : public CatalogServiceTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CatalogServiceTest::SetUp());
    key = Add("a.jpg", 1);
  }
  QVExploreKey Add(const QString& name, int rating, void* session = nullptr) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/p/" + name));
    photo->setRating(rating);
    EXPECT_EQ(service->update(photo, 0, session, "test"), 0);
    const QVExploreKey added = photo->key();
    photo->Release();
    return added;
  }
  int Rating(void* session = nullptr) {
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(service->readCopy(key, 0, &item, session), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(item);
    const int rating = photo ? photo->rating() : -1;
    if (item) item->Release();
    return rating;
  }
  int SetRating(int rating, void* session = nullptr) {
    CBaseCore* read = nullptr;
    EXPECT_EQ(service->readPhotoCopy(key, &read), 0);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    photo->setRating(rating);
    const int rc = service->update(photo, QVExploreService::kUpdateMarksOnly, session, "test");
    photo->Release();
    return rc;
  }
  int Count(int atLeast, void* session = nullptr) {
    auto* node = new QVExploreSearchNode();
    node->leftParams().setRating(QVExploreSearchParams::_Value(atLeast), kSearchOpGreaterThanOrEqual);
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, nullptr, &view, {}, session), 0);
    const int n = view->count();
    view->Release();
    node->Release();
    return n;
  }
  QVExploreKey key;
};

TEST_F(CatalogSessions, AReadSessionSeesOneSnapshotWhileTheWriterCommits) {
  QVExploreSession* session = service->makeSession();
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(session->isWrite());
  EXPECT_EQ(Rating(session), 1);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int r = 2; r <= 30; ++r) EXPECT_EQ(SetRating(r % 6), 0);
    Add("b.jpg", 5);
    done = true;
  });
  int reads = 0;
  while (!done || reads < 20) {
    EXPECT_EQ(Rating(session), 1);
    EXPECT_EQ(Count(0, session), 1);
    ++reads;
  }
  writer.join();
  EXPECT_EQ(Rating(session), 1);
  EXPECT_EQ(Count(0, session), 1);
  EXPECT_EQ(session->commit(), 1005);  // nothing to commit in a read session
  session->Release();
  EXPECT_EQ(Rating(), 0);  // 30 % 6
  EXPECT_EQ(Count(0), 2);
}

TEST_F(CatalogSessions, AWriteSessionLetGoWithoutCommitLeavesNothing) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  QVExploreSession* session = service->makeSession(true);
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->isWrite());
  EXPECT_EQ(SetRating(5, session), 0);
  Add("c.jpg", 4, session);
  EXPECT_EQ(Rating(), 1);  // nothing committed yet
  session->Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(recorder->received(), 0);
  EXPECT_EQ(Rating(), 1);
  EXPECT_EQ(Count(0), 1);
  QVExploreKey gone;
  ASSERT_EQ(service->keyFromPath(QVQtPath(dir.path() + "/p/c.jpg"), &gone), 0);
  QVExploreBaseItem* item = nullptr;
  ASSERT_EQ(service->readCopy(gone, 0, &item), 0);
  EXPECT_EQ(item, nullptr);  // known by its path only, as any path asked for
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(CatalogSessions, AWriteSessionsCommitStoresAndAnnouncesItsWrites) {
  auto* recorder = new Recorder();
  service->addListener(recorder, 0);
  QVExploreSession* session = service->makeSession(true);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(SetRating(5, session), 0);
  Add("d.jpg", 4, session);
  // A write of the session that fails rolls back alone.
  auto* bad = new QVExplorePhoto();
  EXPECT_EQ(service->update(bad, 0, session, "test"), 1005);
  bad->Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(recorder->received(), 0);
  EXPECT_EQ(session->commit(), 0);
  EXPECT_EQ(session->commit(), 1005);
  session->Release();
  for (int i = 0; i < 200 && recorder->received() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(recorder->received(), 2);
  EXPECT_EQ(Rating(), 5);
  EXPECT_EQ(Count(4), 2);
  service->removeListener(recorder);
  recorder->Release();
}

TEST_F(CatalogSessions, RenamesInAWriteSessionCommitTogether) {
  const QVExploreKey b = Add("b.jpg", 2);
  QVExploreSession* session = service->makeSession(true);
  ASSERT_NE(session, nullptr);
  // A swap through a free name, as a two-phase rename does it, and a move onto a taken name.
  EXPECT_EQ(service->updatePath(key, QVQtPath(dir.path() + "/p/t.jpg"), session, "test"), 0);
  EXPECT_EQ(service->updatePath(b, QVQtPath(dir.path() + "/p/a.jpg"), session, "test"), 0);
  EXPECT_EQ(service->updatePath(key, QVQtPath(dir.path() + "/p/a.jpg"), session, "test"), EEXIST);
  EXPECT_EQ(service->updatePath(key, QVQtPath(dir.path() + "/p/b.jpg"), session, "test"), 0);
  QVQtPath path;
  ASSERT_EQ(service->pathFromKey(key, &path), 0);
  EXPECT_EQ(path.path(), dir.path() + "/p/a.jpg");  // nothing seen before the commit
  EXPECT_EQ(session->commit(), 0);
  session->Release();
  ASSERT_EQ(service->pathFromKey(key, &path), 0);
  EXPECT_EQ(path.path(), dir.path() + "/p/b.jpg");
  ASSERT_EQ(service->pathFromKey(b, &path), 0);
  EXPECT_EQ(path.path(), dir.path() + "/p/a.jpg");
  EXPECT_EQ(Rating(), 1);  // the record went with its key
}

// Searches on a reader thread until the writer thread is done (and at least ten rounds): a read
// session answers alike every time, and every search answers one of the two states the writer
// moves between (count a or b). Joins both threads.
void SearchWhileWriting(std::thread& writer, const std::atomic<bool>& done, const std::function<int(void*)>& hits,
                        int a, int b, QVExploreService* service) {
  std::thread reader([&] {
    int rounds = 0;
    while (!done || rounds < 10) {
      QVExploreSession* session = service->makeSession();
      ASSERT_NE(session, nullptr);
      const int seen = hits(session);
      EXPECT_TRUE(seen == a || seen == b);
      EXPECT_EQ(hits(session), seen);
      EXPECT_EQ(hits(session), seen);
      session->Release();
      const int now = hits(nullptr);
      EXPECT_TRUE(now == a || now == b);
      ++rounds;
    }
  });
  writer.join();
  reader.join();
}

TEST_F(CatalogSessions, KeptKeywordListsFollowTheWriterAcrossThreads) {
  // Five photos carry "Trip"; a.jpg alone was taken on the searched day, so the day drives and
  // the keyword's list kept in memory tests it. A reader thread searches while the writer takes
  // a.jpg's link away and gives it back: a read session answers alike every time, every search
  // answers a state the writer left, and the last search the writer's last state.
  auto dated = [&](const QString& name, const QDate& day) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + "/p/" + name));
    photo->setCaptureDate(QDateTime(day, QTime(12, 0), Qt::UTC));
    EXPECT_EQ(service->update(photo, 0, "test"), 0);
    const QVExploreKey added = photo->key();
    photo->Release();
    return added;
  };
  QList<QVExploreKey> trip{dated("d1.jpg", QDate(2021, 5, 1))};
  for (int k = 2; k <= 5; ++k) trip.append(dated(QString("d%1.jpg").arg(k), QDate(2010 + k, 1, 1)));
  ASSERT_EQ(service->addKeyword(trip, "Trip", "test"), 0);
  auto* node = new QVExploreSearchNode();
  node->leftParams().addHierarchicalKeyword("Trip", kSearchOpIs);
  node->leftParams().setHierarchicalKeywordOperator(kSearchOpIs);
  node->leftParams().setCaptureDate(QVExploreSearchParams::_Value(QDate(2021, 5, 1), QDate(2021, 5, 1)),
                                    kSearchOpInRange);
  QByteArray sql;
  QVariantList binds;
  QStringList lists;
  ASSERT_EQ(service->searchStatement(node, nullptr, &sql, &binds, nullptr, nullptr, &lists), 0);
  ASSERT_EQ(lists, QStringList{"trip"}) << sql.toStdString();
  auto hits = [&](void* session) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, nullptr, &view, {}, session), 0);
    const int n = view ? view->count() : -1;
    if (view) view->Release();
    return n;
  };
  const QList<QVExploreKey> first{trip.first()};
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 0; k < 20; ++k) {
      EXPECT_EQ(service->removeKeyword(first, "Trip", "test"), 0);
      EXPECT_EQ(service->addKeyword(first, "Trip", "test"), 0);
    }
    EXPECT_EQ(service->removeKeyword(first, "Trip", "test"), 0);
    done = true;
  });
  SearchWhileWriting(writer, done, hits, 0, 1, service);
  EXPECT_EQ(hits(nullptr), 0);
  node->Release();
}

TEST_F(CatalogSessions, TheKeptListedItemsFollowTheWriterAcrossThreads) {
  // Three photos rated 4 and a capture-date sort: the search reads the photo table alone and
  // takes the items' flags from the set kept in memory. A reader thread searches while the
  // writer marks one photo removed and back: a read session answers alike every time, every
  // search answers a state the writer left, and the last search the writer's last state.
  QList<QVExplorePhoto*> photos;
  for (int k = 1; k <= 3; ++k) {
    auto* photo = new QVExplorePhoto();
    photo->setPath(QVQtPath(dir.path() + QString("/p/r%1.jpg").arg(k)));
    photo->setRating(4);
    photo->setCaptureDate(QDateTime(QDate(2020, 1, k), QTime(12, 0), Qt::UTC));
    ASSERT_EQ(service->update(photo, 0, "test"), 0);
    photos.append(photo);
  }
  auto* node = new QVExploreSearchNode();
  node->leftParams().setRating(QVExploreSearchParams::_Value(QStringLiteral("4")), kSearchOpGreaterThanOrEqual);
  auto* sort = new QVExploreSortParams();
  sort->setSortType(QVExploreSortParams::kSortCapture);
  auto hits = [&](void* session) {
    QVExploreResultView* view = nullptr;
    EXPECT_EQ(service->searchAdvancedSync(node, sort, &view, {}, session), 0);
    const int n = view ? view->count() : -1;
    if (view) view->Release();
    return n;
  };
  ASSERT_EQ(hits(nullptr), 3);
  QVExplorePhoto* first = photos.first();
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 0; k < 20; ++k) {
      first->setRemoved(true);
      EXPECT_EQ(service->update(first, 0, "test"), 0);
      first->setRemoved(false);
      EXPECT_EQ(service->update(first, 0, "test"), 0);
    }
    first->setRemoved(true);
    EXPECT_EQ(service->update(first, 0, "test"), 0);
    done = true;
  });
  SearchWhileWriting(writer, done, hits, 2, 3, service);
  EXPECT_EQ(hits(nullptr), 2);
  for (QVExplorePhoto* photo : photos) photo->Release();
  sort->Release();
  node->Release();
}

}  // namespace
