// The settings' file writer thread: a queued file is on disk (0600, in a folder made 0700) once
// waited for, the last of several writes in a row wins, a write made now lands after the
// version queued before it, the writer's end writes what is still queued, and four threads may
// queue files while another waits.
#include <gtest/gtest.h>

#include <QString>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "HMPrivateFileWriter.h"
#include "ReadTestFile.h"
#include "ZelkTestSupport.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

TEST(PrivateFileWriter, AQueuedFileReadsBackOnceWaitedFor) {
  zelktest::TempHome home("zelk-filewriter");
  const std::string folder = home.File("made/here");
  HMPrivateFileWriter writer;
  writer.queue(Q(folder), "locale.plist", "<plist>German</plist>");
  writer.waitForPending();
  EXPECT_EQ(zelktest::ReadFile(folder + "/locale.plist"), "<plist>German</plist>");
  EXPECT_EQ(zelktest::Mode(folder + "/locale.plist"), 0600u);
  EXPECT_EQ(zelktest::Mode(folder), 0700u);
  // No temporary file is left beside it.
  EXPECT_EQ(zelktest::Entries(folder), std::vector<std::string>{"locale.plist"});
}

TEST(PrivateFileWriter, TheLastOfWritesInARowWins) {
  zelktest::TempHome home("zelk-filewriter");
  HMPrivateFileWriter writer;
  for (int i = 0; i < 200; ++i) {
    writer.queue(Q(home.Path()), "a", QByteArray::number(i));
    if (i == 100) writer.queue(Q(home.Path()), "b", "between");
  }
  writer.waitForPending();
  EXPECT_EQ(zelktest::ReadFile(home.File("a")), "199");
  EXPECT_EQ(zelktest::ReadFile(home.File("b")), "between");
  writer.queue(Q(home.Path()), "a", "again");
  writer.waitForPending();
  EXPECT_EQ(zelktest::ReadFile(home.File("a")), "again") << "a later write after a wait";
}

TEST(PrivateFileWriter, AWriteMadeNowLandsAfterTheVersionQueuedBeforeIt) {
  // The start queues the hand-over file; a choice saved right after writes it at once, and the
  // queued older version must not land over it.
  zelktest::TempHome home("zelk-filewriter");
  HMPrivateFileWriter writer;
  const QByteArray large(256 * 1024, 'q');  // a queued write that takes a moment
  for (int round = 0; round < 40; ++round) {
    writer.queue(Q(home.Path()), "other", large);
    writer.queue(Q(home.Path()), "prefs", "queued " + QByteArray::number(round));
    ASSERT_EQ(writer.writeNowInOrder(Q(home.Path()), "prefs", "now " + QByteArray::number(round)), 0);
    writer.waitForPending();
    ASSERT_EQ(zelktest::ReadFile(home.File("prefs")), "now " + std::to_string(round)) << "round " << round;
    EXPECT_EQ(zelktest::Mode(home.File("prefs")), 0600u);
  }
}

TEST(PrivateFileWriter, ItsEndWritesWhatIsStillQueued) {
  zelktest::TempHome home("zelk-filewriter");
  {
    HMPrivateFileWriter writer;
    for (int i = 0; i < 50; ++i) writer.queue(Q(home.Path()), "pending", QByteArray::number(i));
  }
  EXPECT_EQ(zelktest::ReadFile(home.File("pending")), "49");
}

TEST(PrivateFileWriter, FourThreadsQueueWhileAnotherWaits) {
  zelktest::TempHome home("zelk-filewriter");
  HMPrivateFileWriter writer;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) writer.queue(Q(home.Path()), QString::number(t), QByteArray::number(i));
    });
  std::thread waiter([&] {
    for (int i = 0; i < 20; ++i) writer.waitForPending();
  });
  for (std::thread& thread : threads) thread.join();
  waiter.join();
  writer.waitForPending();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(zelktest::ReadFile(home.File(std::to_string(t))), "99") << t;
}

TEST(PrivateFileWriter, AFileThatCannotBeWrittenLeavesTheOthers) {
  zelktest::TempHome home("zelk-filewriter");
  HMPrivateFileWriter writer;
  // A folder stands where the file would go: that write fails, the next one is made.
  const std::string blocked = home.File("blocked");
  ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
  writer.queue(Q(home.Path()), "blocked", "x");
  writer.queue(Q(home.Path()), "fine", "y");
  writer.waitForPending();
  EXPECT_EQ(zelktest::ReadFile(home.File("fine")), "y");
  EXPECT_EQ(HMPrivateFileWriter::WriteNow(Q(home.Path()), "blocked", "x"), EISDIR);
}

}  // namespace
