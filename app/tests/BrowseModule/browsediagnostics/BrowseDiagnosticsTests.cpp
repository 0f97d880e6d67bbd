// The browse diagnostics without a browser: the performance overlay's lines and number formats
// with and without memory statistics and a composite time, the memory read from meminfo files
// (good, incomplete, unreadable), and the private write of a dump (0600, replacing, refusing).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "BRDiagnostics.h"

namespace {

using Stats = BRGridController::_BrowsePerformanceStats;

// Strips the fixed span wrapper and cuts the rest at each <br/>, so the tests compare whole lines
// of text. The checks inside are EXPECTs, so a wrong wrapper is reported but the cutting still
// goes on and the caller's comparison fails too.
QStringList lines(const QString& html) {
  QString body = html;
  const QString open = QStringLiteral("<span style=\"color: white; font-size: 9pt;\">");
  EXPECT_TRUE(body.startsWith(open));
  EXPECT_TRUE(body.endsWith(QStringLiteral("</span>")));
  // The 7 is the length of "</span>".
  body = body.mid(open.size(), body.size() - open.size() - 7);
  QStringList list = body.split(QStringLiteral("<br/>"));
  // Text that ends with the separator splits into one extra empty piece: "a<br/>b<br/>" gives "a",
  // "b" and "". That piece is checked and then dropped, so the size of the result equals the
  // number of lines shown.
  EXPECT_TRUE(list.last().isEmpty()) << "every line ends with <br/>";
  list.removeLast();
  return list;
}

TEST(BrowseDiagnostics, TheOverlayHasItsLinesInOrder) {
  Stats plain;
  Stats composite;
  // Times are in nanoseconds: 4200000 shows as 4 ms and 1400000 as 1 ms. Stats left at their
  // defaults produce no composite lines.
  composite.compositeTime = 4200000;
  composite.averageCompositeTime = 1400000;
  const BRDiagnostics::MemoryStats memory{3000, 1000};
  // The counts add up from 8 basic lines, plus 2 when memory is given and 2 when there is a
  // composite time, so 12 with both.
  const struct {
    const char* what;
    const Stats* stats;
    bool withMemory;
    int count;
  } rows[] = {{"memory, no composite", &plain, true, 10},
              {"memory, composite", &composite, true, 12},
              {"no memory, no composite", &plain, false, 8},
              {"no memory, composite", &composite, false, 10}};
  for (const auto& row : rows) {
    const QStringList got = lines(BRDiagnostics::performanceText(
        *row.stats, row.withMemory ? std::optional(memory) : std::nullopt));
    EXPECT_EQ(got.size(), row.count) << row.what;
    EXPECT_TRUE(got.first().startsWith(QStringLiteral("Cache Size: "))) << row.what;
    EXPECT_EQ(got.contains(QStringLiteral("RAM: 3000 mb")), row.withMemory) << row.what;
    EXPECT_EQ(got.contains(QStringLiteral("FreeMem: 1000 mb")), row.withMemory) << row.what;
  }
  const QStringList withComposite = lines(BRDiagnostics::performanceText(composite, std::nullopt));
  EXPECT_EQ(withComposite.mid(withComposite.size() - 2),
            (QStringList{QStringLiteral("Composite t: 4 ms"), QStringLiteral("Avg. Composite t: 1 ms")}));
}

TEST(BrowseDiagnostics, TimesAreShownInSecondsAndMilliseconds) {
  Stats stats;
  stats.cacheSize = 250;
  stats.queuedTasks = 7;
  // 1500000000 ns divided by 10^9 gives 1.50 s. The thumbnail average is 12345678 / 12 = 1028806.5
  // ns, shown with two decimals as 1.03 ms.
  stats.totalJobTime = 1500000000;
  stats.thumbnails = 12;
  stats.thumbnailJobTime = 12345678;
  stats.averageThumbnailJobTime = 1028806.5;
  // Preview times are rounded to whole milliseconds, not cut off: 2.6 becomes 3 and 2.4 becomes 2.
  stats.previewJobTime = 2600000;
  stats.averagePreviewJobTime = 2400000;
  const QStringList got = lines(BRDiagnostics::performanceText(stats, std::nullopt));
  EXPECT_EQ(got, (QStringList{QStringLiteral("Cache Size: 250"), QStringLiteral("Queue Size: 7"),
                              QStringLiteral("Total Job Time: 1.50 s"), QStringLiteral("Thumbnails: 12"),
                              QStringLiteral("Thumb Job t: 12.35 ms"), QStringLiteral("Avg. Thumb t: 1.03 ms"),
                              QStringLiteral("Preview Job t: 3 ms"), QStringLiteral("Avg. Preview t: 2 ms")}));
}

TEST(BrowseDiagnostics, MemoryComesFromMeminfoOrNotAtAll) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The QFile is closed and flushed when the lambda returns, so the text is on disk before
  // readMemoryStats opens the returned path.
  auto write = [&](const QString& name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
  };
  // Kilobytes become MiB by dividing by 1024: free is 2048000 / 1024 = 2000 and used is (8192000 -
  // 2048000) / 1024 = 6000. MemFree is there as a decoy, and without MemAvailable there is no
  // result at all.
  const struct {
    const char* what;
    QString path;
    std::optional<qint64> used;
    std::optional<qint64> free;
  } rows[] = {
      {"complete", write("good", "MemTotal:        8192000 kB\nMemFree:  100 kB\nMemAvailable:    2048000 kB\n"), 6000, 2000},
      {"no MemAvailable", write("old", "MemTotal:        8192000 kB\nMemFree:  100 kB\n"), std::nullopt, std::nullopt},
      {"available above total", write("odd", "MemTotal: 10 kB\nMemAvailable: 20 kB\n"), std::nullopt, std::nullopt},
      {"not numbers", write("junk", "MemTotal: lots\nMemAvailable: some\n"), std::nullopt, std::nullopt},
      {"missing file", dir.filePath("none"), std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    const std::optional<BRDiagnostics::MemoryStats> got = BRDiagnostics::readMemoryStats(row.path);
    // This must be fatal, because the lines below dereference both optionals, and in each row used
    // and free are either both set or both empty.
    ASSERT_EQ(got.has_value(), row.used.has_value()) << row.what;
    if (!got) continue;
    EXPECT_EQ(got->usedMiB, *row.used) << row.what;
    EXPECT_EQ(got->freeMiB, *row.free) << row.what;
  }
  // This machine's own file reads (the overlay's memory lines).
  EXPECT_TRUE(BRDiagnostics::readMemoryStats().has_value());
}

TEST(BrowseDiagnostics, DumpsAreWrittenPrivatelyOverTheTarget) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString target = dir.filePath(QStringLiteral("database.txt"));
  {
    // The inner scope closes the old file, so its 4096 bytes are on disk before the target is
    // replaced.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content is longer than the new, so writing over it without truncating would leave a
    // tail of x that readAll shows.
    old.write(QByteArray(4096, 'x'));
    // Read access for others makes the old mode looser than 0600, so the mode check further down
    // fails if the replaced file's permissions are carried over.
    ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  }
  ASSERT_TRUE(BRDiagnostics::writePrivately(target, "short\n"));
  QFile saved(target);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("short\n"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves only the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Hidden files are listed too, since a leftover whose name starts with a dot would otherwise go
  // unnoticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("database.txt")})
      << "no temporary file is left";
  // A folder that does not exist, or no name at all: refused, nothing made.
  EXPECT_FALSE(BRDiagnostics::writePrivately(dir.filePath(QStringLiteral("missing/database.txt")), "x"));
  // A path that ends in a slash names a folder and has no file name part.
  EXPECT_FALSE(BRDiagnostics::writePrivately(dir.path() + QLatin1Char('/'), "x"));
  // AllEntries also lists folders, so this would catch a "missing" folder created on the way to
  // the refused write.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("database.txt")});
}

}  // namespace
