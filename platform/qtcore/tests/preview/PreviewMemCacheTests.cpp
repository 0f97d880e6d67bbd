// The memory cache under its budget: least recently used pictures go first, entries with a
// raised cache priority last, locked entries never; large pictures in pages of their own.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QFile>
#include <QImage>

#include "QVPreviewPicturePages.h"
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

// The workers' working memory counts against the budget, for at most half of it: a rise trims
// at once, and a worker that ends gives its room back to the pictures.
TEST(PreviewMemCache, WorkingMemoryOfTheRendersCountsAgainstTheBudget) {
  struct Case {
    const char* name;
    std::vector<int64_t> working;  // per worker
    int64_t counted;
    int kept;  // of five 30000-byte pictures under a budget of eight
  };
  const std::vector<Case> cases = {
      {"no renders", {}, 0, 5},
      {"two workers", {60000, 40000}, 100000, 4},
      {"at most half the budget", {200000, 50000}, 120000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVPreviewSvcMemCache cache;
    cache.setBudget(8 * 30000);
    for (int i = 0; i < 5; ++i) {
      QVPreviewSvcEntry* entry = cache.findOrMakeCopy(QVExploreKey(1, i + 1), QVQtPath(QStringLiteral("/p/%1").arg(i)));
      entry->setPreview(Picture(), QString(), QString(), 1);
      cache.added(entry->memoryUse());
      entry->Release();
    }
    for (size_t w = 0; w < c.working.size(); ++w) cache.setWorkingMemory(w, c.working[w]);
    EXPECT_EQ(cache.workingMemory(), c.counted);
    EXPECT_EQ(cache.count(), c.kept);
    EXPECT_LE(cache.memoryUse() + cache.workingMemory(), cache.budget());
    // The oldest went first.
    if (c.kept < 5) {
      QVPreviewSvcEntry* oldest = cache.findCopy(QVExploreKey(1, 1));
      EXPECT_EQ(oldest, nullptr);
      if (oldest) oldest->Release();
    }
    // The workers end: their room goes back to the pictures, which may fill the whole budget.
    for (size_t w = 0; w < c.working.size(); ++w) cache.setWorkingMemory(w, 0);
    EXPECT_EQ(cache.workingMemory(), 0);
    for (int i = 5; i < 8; ++i) {
      QVPreviewSvcEntry* entry = cache.findOrMakeCopy(QVExploreKey(1, i + 1), QVQtPath(QStringLiteral("/p/%1").arg(i)));
      entry->setPreview(Picture(), QString(), QString(), 1);
      cache.added(entry->memoryUse());
      entry->Release();
    }
    EXPECT_EQ(cache.memoryUse(), int64_t(cache.count()) * 30000);
    EXPECT_EQ(cache.count(), c.kept + 3);
  }
}

// Whether an address lies in one of the process's mappings.
bool Mapped(const void* address) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  const auto at = quintptr(address);
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QList<QByteArray> range = line.split(' ').value(0).split('-');
    if (range.size() != 2) continue;
    if (at >= range[0].toULongLong(nullptr, 16) && at < range[1].toULongLong(nullptr, 16)) return true;
  }
  return false;
}

// A cached picture of 256 KiB or more lives in pages of its own, the same picture (pixels,
// format, colour space, density), and those pages are unmapped when its last copy goes; smaller
// or null pictures are kept as they are.
TEST(PreviewMemCache, LargePicturesLiveInPagesOfTheirOwn) {
  struct Case {
    const char* name;
    QSize size;
    QImage::Format format;
    bool ownPages;
  };
  const std::vector<Case> cases = {
      {"a preview", QSize(640, 427), QImage::Format_RGB32, true},
      {"with alpha, an odd width", QSize(333, 250), QImage::Format_ARGB32_Premultiplied, true},
      {"a thumbnail", QSize(160, 120), QImage::Format_RGB32, false},
      {"null", QSize(), QImage::Format_RGB32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture = c.size.isEmpty() ? QImage() : QImage(c.size, c.format);
    if (!picture.isNull()) {
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(x & 255, y & 255, (x ^ y) & 255, 255));
      picture.setColorSpace(QColorSpace(QColorSpace::AdobeRgb));
      picture.setDotsPerMeterX(5000);
    }
    const uchar* original = picture.constBits();
    QImage owned = QVPreviewPicturePages::own(picture);
    EXPECT_EQ(owned, picture);
    EXPECT_EQ(owned.format(), picture.format());
    EXPECT_EQ(owned.colorSpace(), picture.colorSpace());
    EXPECT_EQ(owned.dotsPerMeterX(), picture.dotsPerMeterX());
    EXPECT_EQ(owned.constBits() != original, c.ownPages);
    if (!c.ownPages) continue;
    const uchar* pixels = owned.constBits();
    EXPECT_TRUE(Mapped(pixels));
    QImage copy = owned;  // a copy shares the pages
    owned = QImage();
    EXPECT_TRUE(Mapped(pixels));
    EXPECT_EQ(copy, picture);
    copy = QImage();
    EXPECT_FALSE(Mapped(pixels));
  }
}

}  // namespace
