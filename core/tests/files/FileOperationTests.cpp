// File operations: target names with the "copy" suffix, the first-failure result,
// cancelling through the progress watcher and repeated performance.
#include <CoreFoundation/CFArray.h>

#include <vector>

#include "FileTestSupport.h"
#include "QVFileOperation.h"
#include "QVProgress.h"

using namespace filetest;

namespace {

// Fixture for the queue of file operations: the tests lay out items under home, queue them towards
// a dest folder and then perform the queue.
class FileOperation : public TempHome {
 protected:
  // Builds the item list for a copy or move. The array's callbacks retain each URL, so the holder
  // may drop its own reference at the end of every pass. The caller owns the returned array; the
  // tests put it in a CFHolder.
  CFArrayRef Items(const std::vector<std::string>& paths) {
    CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& p : paths) {
      CFHolder<CFURLRef> u(FileURL(p));
      CFArrayAppendValue(a, u.get());
    }
    return a;
  }
};

// Records what the watcher is told; answers 'answer' to every announcement.
struct Watcher {
  // Zero lets the work go on; the cancel test sets kQVResultCancelled, which becomes the result of
  // the whole call.
  int answer = 0;
  std::vector<std::string> stages;
  int updates = 0;
  static int Callback(QVProgressRef p, QVProgressCmdType cmd) {
    // The context is the pointer given to QVProgressSetCB, so the Watcher must live as long as
    // operations are performed with that progress object.
    auto* w = static_cast<Watcher*>(QVProgressGetContext(p));
    if (cmd == kQVProgressBeginStage) w->stages.push_back(Text(QVProgressGetStageName(p)));
    if (cmd == kQVProgressUpdateStage) w->updates++;
    return w->answer;
  }
};

TEST_F(FileOperation, CopiesCarryTheSuffixFoldersWithoutExtensionSplit) {
  std::string dest = MakeDir("dest");
  Make("a.txt", "a");
  MakeDir("Shots.2023");
  Make("Shots.2023/in.jpg", "i");
  QVFileOperationRef op = QVFileOperationCreate();
  // One file and one folder, both with a dot in the name, show the two naming rules: a.txt splits
  // into "a copy.txt", while Shots.2023 gets the suffix at its end and does not become "Shots
  // copy.2023".
  CFHolder<CFArrayRef> items(Items({home + "/a.txt", home + "/Shots.2023"}));
  CFHolder<CFURLRef> destURL(FileURL(dest, true));
  EXPECT_EQ(QVFileOperationCopyItems(op, items.get(), destURL.get()), 0);

  Watcher w;
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, &Watcher::Callback, &w);
  EXPECT_EQ(QVFileOperationPerformOperations(op, progress), 0);
  EXPECT_EQ(ReadFile(dest + "/a copy.txt"), "a");
  EXPECT_EQ(ReadFile(dest + "/Shots.2023 copy/in.jpg"), "i");
  EXPECT_EQ(w.stages, (std::vector<std::string>{"a.txt", "in.jpg"}));  // one stage per copied file
  // The number of updates is left open; only that some arrive is required.
  EXPECT_GT(w.updates, 0);

  // Performing again repeats every command, under the next free names.
  EXPECT_EQ(QVFileOperationPerformOperations(op, progress), 0);
  // The free name is looked for when the command runs, not when it is queued: "a copy.txt" now
  // exists from the first run, so this one takes "a copy1.txt".
  EXPECT_EQ(ReadFile(dest + "/a copy1.txt"), "a");
  EXPECT_TRUE(Exists(dest + "/Shots.2023 copy1/in.jpg"));
  QVProgressRelease(progress);
  QVFileOperationRelease(op);
}

TEST_F(FileOperation, TheFirstFailureIsReportedAndLaterItemsStillRun) {
  std::string dest = MakeDir("dest");
  Make("one.txt", "1");
  Make("three.txt", "3");
  QVFileOperationRef op = QVFileOperationCreate();
  // two.txt is never made and stands in the middle. A result taken from the last item would be 0,
  // and a run that stopped at the failure would leave out three.txt.
  CFHolder<CFArrayRef> items(Items({home + "/one.txt", home + "/two.txt", home + "/three.txt"}));
  CFHolder<CFURLRef> destURL(FileURL(dest, true));
  QVFileOperationCopyItems(op, items.get(), destURL.get());
  EXPECT_EQ(QVFileOperationPerformOperations(op, nullptr), ENOENT);
  EXPECT_EQ(ReadFile(dest + "/one copy.txt"), "1");
  EXPECT_EQ(ReadFile(dest + "/three copy.txt"), "3");  // the last item succeeded all the same
  QVFileOperationRelease(op);
}

TEST_F(FileOperation, AWatcherThatCancelsStopsEveryCopyOfTheCall) {
  std::string dest = MakeDir("dest");
  Make("a.txt", "a");
  Make("b.txt", "b");
  MakeDir("folder");
  Make("folder/c.txt", "c");
  QVFileOperationRef op = QVFileOperationCreate();
  // The folder stands between two files, so the cancel has to hold for a nested copy and for the
  // items queued after it, not just for the item being copied.
  CFHolder<CFArrayRef> items(Items({home + "/a.txt", home + "/folder", home + "/b.txt"}));
  CFHolder<CFURLRef> destURL(FileURL(dest, true));
  QVFileOperationCopyItems(op, items.get(), destURL.get());
  Watcher w;
  w.answer = kQVResultCancelled;
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, &Watcher::Callback, &w);
  EXPECT_EQ(QVFileOperationPerformOperations(op, progress), kQVResultCancelled);
  // The first announcement is already answered with the cancel, so dest must hold neither a
  // finished nor a partial copy.
  EXPECT_TRUE(Entries(dest).empty());
  QVProgressRelease(progress);
  QVFileOperationRelease(op);
}

TEST_F(FileOperation, MovesTakeTheSuffixedNameAndLeaveNothingBehind) {
  std::string dest = MakeDir("dest");
  Make("IMG.jpg", "p");
  // Takes the first suffixed name in advance. The move must go on to "IMG copy1.jpg" and leave
  // this file's contents alone.
  Make("dest/IMG copy.jpg", "old");
  QVFileOperationRef op = QVFileOperationCreate();
  CFHolder<CFArrayRef> items(Items({home + "/IMG.jpg"}));
  CFHolder<CFURLRef> destURL(FileURL(dest, true));
  QVFileOperationMoveItems(op, items.get(), destURL.get());
  EXPECT_EQ(QVFileOperationPerformOperations(op, nullptr), 0);
  EXPECT_FALSE(Exists(home + "/IMG.jpg"));
  EXPECT_EQ(ReadFile(dest + "/IMG copy1.jpg"), "p");
  EXPECT_EQ(ReadFile(dest + "/IMG copy.jpg"), "old");
  // Null items are refused at queueing time, even on an operation that has already been performed.
  EXPECT_EQ(QVFileOperationCopyItems(op, nullptr, destURL.get()), kQVResultBadParam);
  QVFileOperationRelease(op);
}

}  // namespace
