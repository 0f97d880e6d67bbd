// The browsed folders' watcher over the real catalogue, its folder watcher, the preview service
// and a shown grid, with files changed by real writes, renames and removals: a burst of adds
// settles into one callback after the quiet time; a photo rewritten on disk reaches its cell as a
// new picture made from the new file, its catalogue item kept; a folder no longer watched changes
// nothing; the watch registrations as they are counted; a settings sidecar another program
// rewrote marks its photo, one the program wrote never.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <mutex>

#include "BRController.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPreviewWatcher.h"
#include "BrowseFixtures.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVNDSidecarFile.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"

namespace {

using browsetest::RunProgram;
using browsetest::VisibleCellsCurrent;
using browsetest::WaitFor;

// The paths the decoder was handed, in order.
class DecodedPaths {
 public:
  DecodedPaths() {
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& params) {
      std::lock_guard<std::mutex> hold(fLock);
      fDecoded << std::make_pair(params.fKey, QFileInfo(params.fPath.path()).lastModified());
      return 0;
    });
  }
  ~DecodedPaths() { QVPreviewSvc::setDecoderHookForTesting(nullptr); }
  // Whether key was decoded from its file as it was at or after when.
  bool decodedSince(const QVExploreKey& key, const QDateTime& when) {
    std::lock_guard<std::mutex> hold(fLock);
    for (const auto& [decoded, modified] : std::as_const(fDecoded))
      if (decoded == key && modified >= when) return true;
    return false;
  }

 private:
  std::mutex fLock;
  QList<std::pair<QVExploreKey, QDateTime>> fDecoded;
};

class PreviewWatcher : public browsetest::ServicesTest {
 protected:
  // Waits until the catalogue's folder watcher has nothing left to do and no settle time runs.
  bool Settled(BRPreviewWatcher* watcher) {
    QVExploreDSWatcher* folders = QVExploreService::sharedInstance()->dataSourceWatcher();
    return WaitFor([&] { return folders->waitIdle(10) && !watcher->isDelayRunning(); }, 20000);
  }
  int Rating(const QVExploreKey& key) {
    CBaseCore* read = nullptr;
    if (QVExploreService::sharedInstance()->readPhotoCopy(key, &read) != 0 || !read) return -100;
    QVRef<CBaseCore> owned(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    QVExploreItemLocker lock(photo);
    return photo->rating();
  }
};

TEST_F(PreviewWatcher, ABurstOfAddsRunsTheCallbackOnceAfterTheQuietTime) {
  browsetest::StartedBrowse browse;
  std::atomic<int> calls{0};
  QElapsedTimer clock;
  clock.start();
  std::atomic<qint64> calledAt{0};
  auto* watcher = new BRPreviewWatcher(browse.controller, 2000, [&] {
    ++calls;
    calledAt = clock.elapsed();
  });
  QVRef<BRPreviewWatcher> owned(watcher);
  const QString folder = fRoot + "/empty";
  ASSERT_EQ(watcher->watchPath(QVQtPath(folder, true)), 0);
  ASSERT_EQ(watcher->resume(), 0);
  // Twenty new photos within a second; the last change began when the last copy did.
  qint64 last = 0;
  for (int i = 0; i < 20; ++i) {
    last = clock.elapsed();
    ASSERT_TRUE(QFile::copy(jpeg(1 + i % 12), folder + QStringLiteral("/n%1.jpg").arg(i)));
    WaitFor([&] { return clock.elapsed() >= last + 45; }, 1000);
  }
  EXPECT_LT(last, 1500);
  ASSERT_TRUE(WaitFor([&] { return calls.load() > 0; }, 20000)) << "no callback";
  EXPECT_GE(calledAt.load() - last, 2000) << "the callback ran before the quiet time was over";
  ASSERT_TRUE(Settled(watcher));
  EXPECT_EQ(calls.load(), 1);
}

TEST_F(PreviewWatcher, AFolderNoLongerWatchedChangesNothingAndWatchesAreCounted) {
  browsetest::StartedBrowse browse;
  std::atomic<int> calls{0};
  auto* watcher = new BRPreviewWatcher(browse.controller, 100, [&] { ++calls; });
  QVRef<BRPreviewWatcher> owned(watcher);
  ASSERT_EQ(watcher->resume(), 0);
  const QVQtPath sub(fRoot + "/sub", true);
  QString guid;
  ASSERT_EQ(QVExploreService::sharedInstance()->guidFromPath(sub, &guid), 0);
  QVExploreDSWatcher* folders = QVExploreService::sharedInstance()->dataSourceWatcher();
  const int before = folders->watchCount(sub);
  // Watched twice, unwatched once: one path left, the GUID's entry gone; an unknown GUID is no error.
  ASSERT_EQ(watcher->watchPath(sub), 0);
  ASSERT_EQ(watcher->watchPath(sub), 0);
  EXPECT_EQ(folders->watchCount(sub), before + 2);
  EXPECT_EQ(watcher->unwatchPath(QStringLiteral("no-such-guid")), 0);
  EXPECT_EQ(watcher->watchedPaths().size(), 2);
  EXPECT_EQ(watcher->unwatchPath(guid), 0);
  EXPECT_EQ(watcher->watchedPaths(), QList<QVQtPath>{sub});
  EXPECT_EQ(watcher->unwatchPath(guid), 0) << "the GUID is no longer known";
  EXPECT_EQ(watcher->unwatchPaths(), 0);
  EXPECT_TRUE(watcher->watchedPaths().isEmpty());
  EXPECT_EQ(folders->watchCount(sub), before);
  // Nothing heard of the folder now.
  ASSERT_TRUE(QFile::copy(jpeg(2), sub.path() + "/late.jpg"));
  ASSERT_TRUE(QFile::remove(sub.path() + "/s1.jpg"));
  ASSERT_TRUE(Settled(watcher));
  EXPECT_EQ(calls.load(), 0);
}

// The shown folder's photo rewritten by another program, in each of the ways programs save, or
// touched: its cell gets a picture made from the file as it is now, under a new serial, with no
// input; the catalogue item (key and rating) stays.
TEST_F(PreviewWatcher, ARewrittenPhotoGetsANewPictureInItsCell) {
  DecodedPaths decoded;
  browsetest::StartedBrowse browse;
  BRController* controller = browse.controller;
  ASSERT_EQ(controller->openPath(QVQtPath(fRoot, true)), 0);
  ASSERT_TRUE(VisibleCellsCurrent(controller->gridController(), controller->browseModel(), &browse.view, 60000));
  struct Row {
    const char* how;
    int photo;
    QStringList command;  // %1: the photo, %2: a temporary file beside it
  };
  const Row rows[] = {
      {"written over in place", 1, {"/usr/bin/convert", "-size", "640x480", "xc:rgb(10,220,20)", "%1"}},
      {"written beside and renamed over",
       2,
       {"/bin/sh", "-c", "convert -size 640x480 xc:blue 'jpg:%2' && mv '%2' '%1'"}},
      // Its times set alone, as by touch: the same bytes, told apart by their new time (a whole
      // second after the fixture's copy, as a photo touched later than it was written is).
      {"touched", 3, {"/bin/sh", "-c", "touch -d @$(($(date +%s) + 2)) '%1'"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    const QString file = jpeg(row.photo);
    const QVExploreKey key = keyOf(file);
    const int rating = Rating(key);
    BRModelAdaptor* model = controller->browseModel();
    const int serial = model->serial(key);
    const QString temporary = fRoot + "/.saving.tmp";
    QStringList command;
    for (const QString& word : row.command) command << QString(word).replace("%1", file).replace("%2", temporary);
    // A second later than the file's time, so that the new time differs in whole seconds too.
    const QDateTime written = QDateTime::currentDateTime().addMSecs(-1500);
    ASSERT_TRUE(RunProgram(command.first(), command.mid(1)));
    ASSERT_TRUE(WaitFor([&] { return model->serial(key) > serial; }, 20000)) << "no new serial";
    EXPECT_TRUE(VisibleCellsCurrent(controller->gridController(), model, &browse.view, 60000));
    EXPECT_TRUE(decoded.decodedSince(key, written)) << "the new file was never decoded";
    EXPECT_EQ(keyOf(file), key);
    EXPECT_EQ(Rating(key), rating);
    EXPECT_TRUE(controller->gridController()->gridKeysContains(key));
  }
}

}  // namespace

// A settings sidecar of a shown photo: written by this program (new, then again) it marks
// nothing; rewritten in place by another program, its photo is marked as in conflict with it.
TEST_F(PreviewWatcher, ASidecarAnotherProgramRewroteMarksItsPhotoOneOfOursNever) {
  browsetest::StartedBrowse browse;
  auto* watcher = new BRPreviewWatcher(browse.controller, 100, [] {});
  QVRef<BRPreviewWatcher> owned(watcher);
  ASSERT_EQ(watcher->resume(), 0);
  const QString folder = fRoot + "/sub";
  ASSERT_EQ(watcher->watchPath(QVQtPath(folder, true)), 0);
  QVExploreKey key;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(folder + "/s1.jpg"), &key), 0);
  ASSERT_TRUE(key.isValid());
  const auto corrupt = [&] {
    CBaseCore* read = nullptr;
    if (QVExploreService::sharedInstance()->readPhotoCopy(key, &read) != 0 || !read) return -100;
    QVRef<CBaseCore> held(read);
    auto* photo = dynamic_cast<QVExplorePhoto*>(read);
    QVExploreItemLocker lock(photo);
    return int(photo->corruptState());
  };
  const QString sidecar = folder + "/s1.zelk";
  QVNDSidecarFile::Contents contents;
  contents.rating = 3;
  ASSERT_EQ(QVNDSidecarFile::write(sidecar, QVNDSidecarFile::encode(contents)), 0);
  ASSERT_TRUE(Settled(watcher));
  contents.rating = 4;
  ASSERT_EQ(QVNDSidecarFile::write(sidecar, QVNDSidecarFile::encode(contents)), 0);
  ASSERT_TRUE(Settled(watcher));
  EXPECT_EQ(corrupt(), 0) << "the program's own writes";
  {
    QFile file(sidecar);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll().replace("\"rating\": 4", "\"rating\": 1");
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  ASSERT_TRUE(WaitFor([&] { return corrupt() == QVExplorePhoto::kCorruptSidecarConflict; }, 20000))
      << "the photo was not marked: " << corrupt();
}
