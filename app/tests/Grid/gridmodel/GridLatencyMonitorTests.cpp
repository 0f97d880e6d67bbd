// The grid latency monitor: which field each event sets, the records kept and closed, and the
// CSV file (header without and rows with a trailing comma, by start time; a path with a comma
// kept in one column; 1003 when it cannot be opened, the records kept).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "BRGridControllerLatencyMonitor.h"
#include "BrowseFixtures.h"

namespace {

using Monitor = BRGridControllerLatencyMonitor;

// Shared by all tests here and never reset between them, so a test that uses the fake clock sets
// it before the first call whose stamp it checks.
int64_t gNow = 0;
int64_t FakeClock() { return gNow; }

const QByteArray kHeader =
    "Start Time,Path,Total (ms),First Paint,Thumb PS,Thumb Resize,Magic PS,Magic Resize,Proxy PS,Proxy Resize\r\n";

struct Step {
  Monitor::QualityEnum quality;
  Monitor::EventEnum event;
};

struct EventCase {
  const char* name;
  std::vector<Step> steps;  // each at the next millisecond (1001, 1002 ...)
  // firstPaint, thumbPS, thumbResize, magicPS, magicResize, proxyPS, proxyResize
  int64_t expected[7];
};

TEST(GridLatencyMonitor, EventsSetTheirFields) {
  using M = Monitor;
  // Zero in the expected fields means never set. In the fourth case thumb is ready at 1001 and
  // proxy at 1002. The first unnamed resize (1003) goes to proxy, the better of the two, the next
  // (1004) to thumb, and the third (1005) finds both filled and is dropped. A named resize needs
  // no preview before it, as the fifth case shows.
  const EventCase cases[] = {
      {"resize before any preview", {{M::kQualityAny, M::kEventResizeReady}}, {0, 0, 0, 0, 0, 0, 0}},
      {"two magic previews keep the second",
       {{M::kQualityMagic, M::kEventPreviewReady}, {M::kQualityMagic, M::kEventPreviewReady}},
       {0, 0, 0, 1002, 0, 0, 0}},
      {"first paint kept",
       {{M::kQualityAny, M::kEventFirstPaint}, {M::kQualityAny, M::kEventFirstPaint}},
       {1001, 0, 0, 0, 0, 0, 0}},
      {"any resize credits the best quality without one",
       {{M::kQualityThumb, M::kEventPreviewReady},
        {M::kQualityProxy, M::kEventPreviewReady},
        {M::kQualityAny, M::kEventResizeReady},
        {M::kQualityAny, M::kEventResizeReady},
        {M::kQualityAny, M::kEventResizeReady}},
       {0, 1001, 1004, 0, 0, 1002, 1003}},
      {"named resizes overwrite",
       {{M::kQualityMagic, M::kEventResizeReady}, {M::kQualityMagic, M::kEventResizeReady}},
       {0, 0, 0, 0, 1002, 0, 0}},
      {"a preview of any quality sets nothing", {{M::kQualityAny, M::kEventPreviewReady}}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    Monitor monitor;
    monitor.setClockForTesting(FakeClock);
    const QVExploreKey key(1, 7);
    // Starting at 1000 keeps real stamps apart from the 0 of an unset field.
    gNow = 1000;
    monitor.startTimer(key);
    for (const Step& s : c.steps) {
      ++gNow;
      monitor.logTime(key, s.quality, s.event);
    }
    gNow = 2000;
    monitor.endTimer(key);
    const QList<Monitor::_Entry> done = monitor.finishedForTesting();
    ASSERT_EQ(done.size(), 1);
    const Monitor::_Entry& e = done.first();
    // Must keep the order of EventCase::expected, since the two arrays are compared by index.
    const int64_t got[7] = {e.firstPaint, e.thumbPS, e.thumbResize, e.magicPS, e.magicResize, e.proxyPS, e.proxyResize};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], c.expected[i]) << "field " << i;
    EXPECT_EQ(e.startTime, 1000);
    EXPECT_EQ(e.totalTime, 1000);
  }
}

TEST(GridLatencyMonitor, RecordsOpenOnceAndReopenAfterClosing) {
  Monitor monitor;
  monitor.setClockForTesting(FakeClock);
  const QVExploreKey key(1, 3);
  // Not open: nothing is recorded.
  monitor.logTime(key, Monitor::kQualityAny, Monitor::kEventFirstPaint);
  // Closing a key that was never opened must not create a record either.
  monitor.endTimer(key);
  EXPECT_TRUE(monitor.finishedForTesting().isEmpty());
  gNow = 10;
  monitor.startTimer(key);
  gNow = 20;
  monitor.startTimer(key);  // a rebuild keeps the first start
  gNow = 30;
  monitor.endTimer(key);
  gNow = 40;
  monitor.startTimer(key);  // rebuilt after closing: a new record
  gNow = 45;
  monitor.endTimer(key);
  const QList<Monitor::_Entry> done = monitor.finishedForTesting();
  ASSERT_EQ(done.size(), 2);
  // The first record runs from 10 to 30, so its total is 20; had the second start replaced the
  // first, it would be 10.
  EXPECT_EQ(done[0].startTime, 10);
  EXPECT_EQ(done[0].totalTime, 20);
  EXPECT_EQ(done[1].startTime, 40);
  EXPECT_EQ(done[1].totalTime, 5);
}

// The kind is a set of bits tested in a fixed order: 8 first, then 512, then 4. So 8 | 512 | 4 is
// thumb and 512 | 4 is proxy, while a kind with none of them, such as 2, gives kQualityAny.
TEST(GridLatencyMonitor, QualityFromPreviewKindInOrder) {
  EXPECT_EQ(Monitor::qualityForPreviewKind(8), Monitor::kQualityThumb);
  EXPECT_EQ(Monitor::qualityForPreviewKind(8 | 512 | 4), Monitor::kQualityThumb);
  EXPECT_EQ(Monitor::qualityForPreviewKind(512 | 4), Monitor::kQualityProxy);
  EXPECT_EQ(Monitor::qualityForPreviewKind(4), Monitor::kQualityMagic);
  EXPECT_EQ(Monitor::qualityForPreviewKind(2), Monitor::kQualityAny);
}

TEST(GridLatencyMonitor, FileNameHasNoLeadingZeros) {
  EXPECT_EQ(Monitor::fileNameForTime(3, 7, 9, 5), QStringLiteral("GridLatency_3_7_9_5.csv"));
  EXPECT_EQ(Monitor::fileNameForTime(12, 31, 23, 59), QStringLiteral("GridLatency_12_31_23_59.csv"));
}

// A record is opened by key but its row shows a path, so these tests need the real catalogue
// behind the keys.
class GridLatencyFile : public browsetest::ServicesTest {};

TEST_F(GridLatencyFile, RowsByStartTimeWithTrailingCommas) {
  // Two photos, one in a folder whose name holds a comma and a quote.
  const QString odd = fRoot + "/a, \"b\"";
  ASSERT_TRUE(QDir().mkpath(odd));
  ASSERT_TRUE(QFile::copy(jpeg(1), odd + "/x.jpg"));
  QVExploreKey oddKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(odd + "/x.jpg"), &oddKey), 0);
  const QVExploreKey plain = keyOf(jpeg(2));

  Monitor monitor;
  monitor.setClockForTesting(FakeClock);
  const QString file = QString(qgetenv("ZELK_HOME")) + "/" + Monitor::fileNameForTime(1, 2, 3, 4);
  // No closed record: the header only.
  ASSERT_EQ(monitor.writeLog(QVQtPath(file)), 0);
  QFile read(file);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), kHeader);
  read.close();
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
  // The log lists the user's photo paths, so only the owner may read or write it; the mask drops
  // the file type bits from the mode.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  gNow = 500;
  monitor.startTimer(oddKey);
  // The clock is set back so that the record opened second has the earlier start. It also closes
  // last, so only sorting by start time puts it first.
  gNow = 400;
  monitor.startTimer(plain);
  gNow = 510;
  monitor.logTime(plain, Monitor::kQualityAny, Monitor::kEventFirstPaint);
  gNow = 600;
  monitor.endTimer(oddKey);  // closed first, started later
  gNow = 700;
  monitor.endTimer(plain);
  monitor.startTimer(QVExploreKey(1, 999999));  // still open: not written
  // Writing to the same path again replaces the content: the header is expected once.
  ASSERT_EQ(monitor.writeLog(QVQtPath(file)), 0);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  // First paint is written as the clock value (510), not as an offset from the start, while the
  // total is a duration: 700 - 400 = 300 and 600 - 500 = 100. The odd path is wrapped in quotes
  // and its own quotes are doubled.
  const QByteArray expected = kHeader + "400," + jpeg(2).toUtf8() + ",300,510,0,0,0,0,0,0,\r\n" + "500,\"" +
                              odd.toUtf8().replace("\"", "\"\"") + "/x.jpg\",100,0,0,0,0,0,0,0,\r\n";
  EXPECT_EQ(read.readAll(), expected);
}

TEST_F(GridLatencyFile, UnopenableFileGives1003AndKeepsRecords) {
  Monitor monitor;
  monitor.startTimer(keyOf(jpeg(1)));
  monitor.endTimer(keyOf(jpeg(1)));
  // The parent folders do not exist and writeLog does not make them, so the open fails.
  EXPECT_EQ(monitor.writeLog(QVQtPath(fRoot + "/no/such/folder/GridLatency_1_1_1_1.csv")), 1003);
  EXPECT_EQ(monitor.finishedForTesting().size(), 1);
}

}  // namespace
