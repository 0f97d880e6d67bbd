// The memory cache under its budget: least recently used pictures go first, entries with a
// raised cache priority last, locked entries never.
#include <gtest/gtest.h>

#include <QImage>

#include "QVPreviewSvcMemCache.h"

namespace {

// One 100 x 100 RGB picture: 30000 bytes.
QImage Picture() {
  QImage picture(100, 100, QImage::Format_RGB888);
  picture.fill(Qt::gray);
  return picture;
}

TEST(PreviewMemCache, EvictsToItsBudgetRaisedAndLockedLast) {
  struct Case {
    const char* name;
    int raised;  // entry index given a raised priority (-1: none)
    int locked;  // entry index held locked (-1: none)
    std::vector<int> kept;
  };
  // Five entries used in order 0..4; the budget holds four, a trim leaves 90 % of it: three.
  const std::vector<Case> cases = {
      {"least recently used first", -1, -1, {2, 3, 4}},
      {"raised priority last", 0, -1, {0, 3, 4}},
      {"locked never", -1, 1, {1, 3, 4}},
      {"both", 0, 1, {0, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVPreviewSvcMemCache cache;
    cache.setBudget(4 * 30000 + 100);
    std::vector<QVPreviewSvcEntry*> entries;
    for (int i = 0; i < 5; ++i) {
      QVPreviewSvcEntry* entry = cache.findOrMakeCopy(QVExploreKey(1, i + 1), QVQtPath(QStringLiteral("/p/%1").arg(i)));
      if (i == c.raised) entry->incrementCachePriority();
      if (i == c.locked) entry->lock();
      entry->setPreview(Picture(), QString(), QString(), 1);
      entries.push_back(entry);
    }
    cache.trim();
    EXPECT_LE(cache.memoryUse(), cache.budget() / 10 * 9);
    std::vector<int> kept;
    for (int i = 0; i < 5; ++i) {
      QVPreviewSvcEntry* found = cache.findCopy(QVExploreKey(1, i + 1));
      if (found) {
        kept.push_back(i);
        found->Release();
      }
    }
    EXPECT_EQ(kept, c.kept);
    for (QVPreviewSvcEntry* entry : entries) {
      if (entry->isLocked()) entry->unlock();
      entry->Release();
    }
  }
}

}  // namespace
