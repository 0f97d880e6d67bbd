// The bounded bookmark list on its edges: the oldest entry dropped at the limit and after the limit
// is lowered, a removed entry hidden from the list but still found and brought back by adding it
// again, loading that stops at the limit and appends to what is there, and stored bytes that are
// empty (nothing stored yet) or not a list.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "HMFileListPersister.h"

namespace {

class FileList : public ::testing::Test {
 protected:
  QString path(int i) const { return fDir.filePath(QStringLiteral("p%1.jpg").arg(i)); }
  static QList<QString> shown(const HMFileListPersister& list) {
    QList<QString> out;
    list.files(out);
    return out;
  }
  QTemporaryDir fDir;
};

TEST_F(FileList, TheLimitDropsTheOldestEntries) {
  HMFileListPersister list;
  list.setFileLimit(10);
  for (int i = 0; i < 11; ++i) ASSERT_NE(list.addFile(path(i)), nullptr);
  EXPECT_EQ(list.count(), 10);
  EXPECT_EQ(shown(list).first(), path(10));
  EXPECT_EQ(shown(list).last(), path(1));  // p0, the oldest, went
  EXPECT_EQ(list.fileBookmark(path(0)), nullptr);

  // A lower limit takes effect at the next addition: the list is never longer than it says.
  list.setFileLimit(5);
  EXPECT_EQ(list.count(), 10);
  ASSERT_NE(list.addFile(path(11)), nullptr);
  EXPECT_EQ(list.count(), 5);
  EXPECT_EQ(shown(list), (QList<QString>{path(11), path(10), path(9), path(8), path(7)}));
  // Adding one that is listed moves it to the front without a second entry.
  ASSERT_NE(list.addFile(path(8)), nullptr);
  EXPECT_EQ(shown(list), (QList<QString>{path(8), path(11), path(10), path(9), path(7)}));
}

TEST_F(FileList, ARemovedEntryIsHiddenFoundAndBroughtBack) {
  HMFileListPersister list;
  for (int i = 0; i < 3; ++i) list.addFile(path(i));
  list.removeFile(path(2));
  EXPECT_EQ(shown(list), (QList<QString>{path(1), path(0)}));
  ASSERT_NE(list.fileBookmark(path(2)), nullptr);
  EXPECT_EQ(list.count(), 3);
  QByteArray bytes;
  list.save(bytes);
  HMFileListPersister stored;
  ASSERT_EQ(stored.load(bytes), 0);
  EXPECT_EQ(shown(stored), (QList<QString>{path(1), path(0)}));  // stored, it would come back live
  ASSERT_NE(list.addFile(path(2)), nullptr);
  EXPECT_EQ(shown(list), (QList<QString>{path(2), path(1), path(0)}));
  EXPECT_EQ(list.count(), 3);
  list.removeFile(fDir.filePath("never.jpg"));  // not listed: nothing happens
  EXPECT_EQ(list.count(), 3);
}

TEST_F(FileList, LoadingStopsAtTheLimitAppendsAndRefusesWhatIsNoList) {
  HMFileListPersister twelve;
  for (int i = 0; i < 12; ++i) twelve.addFile(path(i));
  QByteArray bytes;
  twelve.save(bytes);

  HMFileListPersister list;
  list.setFileLimit(10);
  ASSERT_EQ(list.load(bytes), 0);
  ASSERT_EQ(list.count(), 10);
  EXPECT_EQ(shown(list).first(), path(11));
  EXPECT_EQ(shown(list).last(), path(2));

  const struct {
    const char* what;
    QByteArray bytes;
    int result;
  } cases[] = {
      {"nothing stored yet", QByteArray(), 0},
      {"not a property list", QByteArray("not a property list"), -1},
      {"a property list that is no array", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"), -1},
      {"an array of no bookmarks", QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.load(c.bytes), c.result) << c.what;
    EXPECT_EQ(list.count(), 10) << c.what;
  }

  // Loading appends to the entries there.
  HMFileListPersister unbounded;
  unbounded.addFile(path(50));
  ASSERT_EQ(unbounded.load(bytes), 0);
  EXPECT_EQ(unbounded.count(), 13);
  EXPECT_EQ(shown(unbounded).first(), path(50));
}

}  // namespace
